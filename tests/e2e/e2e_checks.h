#pragma once
// What the end-to-end tests share: what a face must show, read against the local time, where to
// press, and the fixture every test starts from.
#include "e2e/program_folder.h"
#include "e2e/running_program.h"
#include "e2e/screen_reading.h"
#include "e2e/x_session.h"

#include <QTime>

namespace e2e {

// The face shows a time of day between `before` (less a second for the repaint) and `after`.
inline ::testing::AssertionResult ShowsTimeBetween(const Face &face, QTime before, QTime after)
{
    if (!face.complete())
        return ::testing::AssertionFailure() << "the face cannot be read: " << face.text().toStdString();
    const int h = face.pair(0), m = face.pair(1), s = face.pair(2);
    if (h > 23 || m > 59 || s > 59)
        return ::testing::AssertionFailure() << "not a time of day: " << face.text().toStdString();
    constexpr int day = 24 * 3600;
    const int shown = h * 3600 + m * 60 + s;
    const int from = (before.msecsSinceStartOfDay() / 1000 - 1 + day) % day;
    const int to = after.msecsSinceStartOfDay() / 1000;
    const bool inside = from <= to ? shown >= from && shown <= to : shown >= from || shown <= to;
    if (!inside)
        return ::testing::AssertionFailure() << "face " << face.text().toStdString() << " but the time was "
                                             << before.toString("hh:mm:ss").toStdString() << ".."
                                             << after.toString("hh:mm:ss").toStdString();
    return ::testing::AssertionSuccess();
}

// Reads the face until it shows the current time; the hour shown, or -1.
inline int WaitForCurrentTime(const RunningProgram &program, int timeoutMs, std::string *why)
{
    int hour = -1;
    std::string last = "no screenshot";
    WaitUntil(
        [&] {
            const QTime before = QTime::currentTime();
            const QImage shot = program.shot();
            const QTime after = QTime::currentTime();
            if (shot.isNull())
                return false;
            const Face face = ReadFace(shot);
            const auto shows = ShowsTimeBetween(face, before, after);
            if (!shows) {
                last = shows.message();
                return false;
            }
            hour = face.pair(0);
            return true;
        },
        timeoutMs, 50);
    if (hour < 0 && why)
        *why = last;
    return hour;
}

// Exactly the indicator for the hour is shown.
inline ::testing::AssertionResult ShowsHalfOfDay(const QImage &shot, int hour)
{
    const Shown am = AmShown(shot), pm = PmShown(shot);
    const bool morning = hour < 12;
    if (am == (morning ? Shown::Yes : Shown::No) && pm == (morning ? Shown::No : Shown::Yes))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "hour " << hour << ": AM " << ToString(am) << ", PM " << ToString(pm);
}

inline std::string Describe(const QImage &shot)
{
    if (shot.isNull())
        return "no screenshot";
    return "face " + ReadFace(shot).text().toStdString() + ", AM " + ToString(AmShown(shot)) + ", PM " +
           ToString(PmShown(shot)) + ", running " + ToString(RunningShown(shot)) + ", CL " +
           ToString(LookOfLabel(shot, layout::LabelCL)) + ", TM " +
           ToString(LookOfLabel(shot, layout::LabelTM)) + ", START " +
           ToString(LookOfLabel(shot, layout::LabelStart)) + ", STOP/CLEAR " +
           ToString(LookOfLabel(shot, layout::LabelStop));
}

// The settings file's sections and keys.
inline const QString kPlace = QString::fromUtf8("位置");
inline const QString kLeft = QString::fromUtf8("よこ");
inline const QString kTop = QString::fromUtf8("たて");
inline const QString kWindow = QString::fromUtf8("ウインドウ");
inline const QString kValue = QString::fromUtf8("値");
inline const QRect kTopLabel(layout::LabelTop, QSize(60, layout::kLabelHeight));

// The place the settings file holds, in twips as stored (rounded), or none.
inline std::optional<QPoint> SavedTwips(const ProgramFolder &folder)
{
    const Ini ini = folder.readIni();
    bool okLeft = false, okTop = false;
    const double left = ini.value(kPlace).value(kLeft).toDouble(&okLeft);
    const double top = ini.value(kPlace).value(kTop).toDouble(&okTop);
    if (!okLeft || !okTop)
        return std::nullopt;
    return QPoint(qRound(left), qRound(top));
}

// The window's top-left corner on the screen, or far off it when the server does not say.
inline QPoint PlaceOf(const RunningProgram &program)
{
    return program.geometry().value_or(QRect(-9999, -9999, 0, 0)).topLeft();
}

// Where to press inside a control: labels 3 px in at mid-height, pictures in their middle.
inline QPoint LabelPoint(QPoint leftTop) { return leftTop + QPoint(3, layout::kLabelHeight / 2); }
inline QPoint DigitPoint(QPoint leftTop) { return leftTop + QPoint(10, 17); }

// A countdown that ran out: 00:00:00 on the face, START offered again, the running mark still shown.
inline bool RanOut(const QImage &s)
{
    return ReadFace(s) == FaceOf(0, 0, 0) && LookOfLabel(s, layout::LabelStart) == Look::Plain &&
           RunningShown(s) == Shown::Yes;
}

// Timer mode, a countdown of `seconds` (1 to 9) on the digits, START; the pointer is then parked
// off the window, where no move acknowledges.
inline ::testing::AssertionResult StartCountdown(RunningProgram &clock, int seconds)
{
    if (!clock.click(LabelPoint(layout::LabelTM)) ||
        !clock.click(DigitPoint(layout::secondPairOnes), 1, seconds))
        return ::testing::AssertionFailure() << "xdotool failed";
    QImage shot;
    if (!WaitForShot(
            clock, [&](const QImage &s) { return ReadFace(s) == FaceOf(0, seconds, 0); }, 3000, &shot))
        return ::testing::AssertionFailure() << "dialling 00:0" << seconds << ": " << Describe(shot);
    if (!clock.click(LabelPoint(layout::LabelStart)))
        return ::testing::AssertionFailure() << "xdotool failed on START";
    ParkPointer();
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult WaitForRunOut(const RunningProgram &clock, int seconds)
{
    QImage shot;
    if (WaitForShot(clock, RanOut, seconds * 1000 + 4000, &shot))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no run-out: " << Describe(shot);
}

// Every end-to-end test starts here: a display, the pointer out of the way, a fresh program folder.
class E2ETest : public ::testing::Test {
protected:
    ProgramFolder folder;
    void SetUp() override
    {
        E2E_REQUIRE_DISPLAY();
        ParkPointer();
        ASSERT_TRUE(folder.ready()) << folder.error().toStdString();
    }
};

}  // namespace e2e
