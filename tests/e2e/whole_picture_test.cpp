// Every change of the face reaches the screen whole: grabs of the real window, taken as fast as
// the X server answers across a flip, each show one reading, never a mix of two (10 59 59 on the way
// from 09:59:59 to 10:00:00, or the AM sign still up at 12:00:00). The clock is never set: a zone
// of our own making puts the local time just before the flip.
#include "e2e/e2e_checks.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

using namespace e2e;

namespace {

// The window's content as the server has it, one GetImage request at a time; the distinct
// pictures in the order they showed.
class FastGrabber {
public:
    explicit FastGrabber(const QString &windowId)
        : connection(xcb_connect(nullptr, nullptr)), window(windowId.toUInt(nullptr, 0))
    {
    }
    ~FastGrabber() { xcb_disconnect(connection); }
    bool ready() const { return !xcb_connection_has_error(connection) && window != 0; }

    // Grabs until `until` (UTC milliseconds since the epoch); false if a grab failed.
    bool grabUntil(qint64 until)
    {
        while (QDateTime::currentMSecsSinceEpoch() < until) {
            xcb_get_image_reply_t *reply =
                xcb_get_image_reply(connection,
                                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                  uint16_t(layout::kWindowSize.width()),
                                                  uint16_t(layout::kWindowSize.height()), ~0u),
                                    nullptr);
            if (!reply)
                return false;
            const int bytes = xcb_get_image_data_length(reply);
            const uint8_t *data = xcb_get_image_data(reply);
            ++grabs;
            if (bytes == layout::kWindowSize.width() * layout::kWindowSize.height() * 4 &&
                (shown.empty() || std::memcmp(shown.back().constBits(), data, size_t(bytes)) != 0))
                shown.push_back(QImage(data, layout::kWindowSize.width(), layout::kWindowSize.height(),
                                       QImage::Format_RGB32)
                                    .copy());
            std::free(reply);
        }
        return true;
    }

    std::vector<QImage> shown;
    int grabs = 0;

private:
    xcb_connection_t *connection;
    xcb_window_t window;
};

// A zone whose local time reaches `secondOfDay` at the UTC second `utcSecond`.
QString ZoneReaching(int secondOfDay, qint64 utcSecond)
{
    constexpr int day = 24 * 3600;
    int east = int(((secondOfDay - utcSecond) % day + day) % day);
    if (east > day / 2)
        east -= day;
    // A POSIX zone counts west of Greenwich as positive.
    const int west = -east;
    const int a = std::abs(west);
    return QString("KRO%1%2:%3:%4")
        .arg(west < 0 ? '-' : '+')
        .arg(a / 3600, 2, 10, QChar('0'))
        .arg(a / 60 % 60, 2, 10, QChar('0'))
        .arg(a % 60, 2, 10, QChar('0'));
}

struct Reading {
    int h, m, s;
    QString text() const { return QTime(h, m, s).toString("hh mm ss"); }
};

Reading ReadingAt(int secondOfDay)
{
    const int t = (secondOfDay + 24 * 3600) % (24 * 3600);
    return {t / 3600, t / 60 % 60, t % 60};
}

// What one grab shows, or why it is no reading of the clock at all.
std::string Mismatch(const QImage &shot, const std::vector<Reading> &readings, int *which)
{
    const Face face = ReadFace(shot);
    for (size_t i = 0; i < readings.size(); ++i)
        if (face == FaceOf(readings[i].h, readings[i].m, readings[i].s)) {
            *which = int(i);
            const auto half = ShowsHalfOfDay(shot, readings[i].h);
            return half ? std::string() : "face " + face.text().toStdString() + " with " + half.message();
        }
    return "face " + face.text().toStdString() + ", neither of the readings around the flip";
}

struct Flip {
    const char *name;
    int at;  // the second of the day the face turns to
};
void PrintTo(const Flip &flip, std::ostream *os) { *os << flip.name; }

class WholePicture : public E2ETest, public ::testing::WithParamInterface<Flip> {};

TEST_P(WholePicture, EachGrabAcrossTheFlipShowsOneReading)
{
    const int flipAt = GetParam().at;
    // Four seconds ahead: the window is up and drawn by then, even on a busy machine. A start slower
    // than that tries again with a later moment.
    std::unique_ptr<RunningProgram> clock;
    qint64 flipUtc = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        flipUtc = QDateTime::currentSecsSinceEpoch() + 4 + 3 * attempt;
        const QString zone = ZoneReaching(flipAt, flipUtc);
        clock = folder.launch(Audio::Dummy, [&](QProcessEnvironment &env) { env.insert("TZ", zone); });
        ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
        if (QDateTime::currentMSecsSinceEpoch() < flipUtc * 1000 - 1500)
            break;
        clock.reset();
    }
    ASSERT_TRUE(clock) << "the clock never started in time for its flip";
    FastGrabber grabber(clock->window());
    ASSERT_TRUE(grabber.ready());
    while (QDateTime::currentMSecsSinceEpoch() < flipUtc * 1000 - 800)
        QThread::msleep(10);
    ASSERT_TRUE(grabber.grabUntil(flipUtc * 1000 + 800));

    const std::vector<Reading> readings = {ReadingAt(flipAt - 2), ReadingAt(flipAt - 1), ReadingAt(flipAt),
                                           ReadingAt(flipAt + 1)};
    int last = -1;
    for (size_t i = 0; i < grabber.shown.size(); ++i) {
        int which = -1;
        const std::string wrong = Mismatch(grabber.shown[i], readings, &which);
        EXPECT_TRUE(wrong.empty()) << "picture " << i << " of " << grabber.shown.size() << ": " << wrong;
        EXPECT_GE(which, last) << "went back to " << readings[size_t(which)].text().toStdString();
        last = std::max(last, which);
    }
    EXPECT_GE(last, 2) << readings[2].text().toStdString() << " never showed in " << grabber.grabs
                       << " grabs";
    EXPECT_GE(grabber.grabs, 100) << "too few grabs to see a flip's inside";
}

INSTANTIATE_TEST_SUITE_P(Flips, WholePicture,
                         ::testing::Values(Flip{"HourOnes", 10 * 3600}, Flip{"HourTens", 20 * 3600},
                                           Flip{"Noon", 12 * 3600}, Flip{"Midnight", 0}),
                         [](const auto &row) { return std::string(row.param.name); });

// A run changes its face a hundred times a second, each change one put: every picture read back
// shows a reading further on in the run's direction than the one before.
struct RunCase {
    const char *name;
    int secondTensPresses;  // the dialled length's tens of seconds; 0 counts up
};
void PrintTo(const RunCase &run, std::ostream *os) { *os << run.name; }

class WholeRunPicture : public E2ETest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(WholeRunPicture, EachGrabShowsAReadingFurtherOn)
{
    const RunCase &run = GetParam();
    const auto program = folder.launch();
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    ASSERT_TRUE(program->click(LabelPoint(layout::LabelTM)));
    if (run.secondTensPresses > 0) {
        ASSERT_TRUE(program->click(DigitPoint(layout::secondPairTens), 1, run.secondTensPresses));
    }
    ASSERT_TRUE(program->click(LabelPoint(layout::LabelStart)));
    ParkPointer();
    FastGrabber grabber(program->window());
    ASSERT_TRUE(grabber.ready());
    QThread::msleep(200);
    ASSERT_TRUE(grabber.grabUntil(QDateTime::currentMSecsSinceEpoch() + 2500));

    const int direction = run.secondTensPresses > 0 ? -1 : 1;
    int last = -1, readings = 0;
    for (size_t i = 0; i < grabber.shown.size(); ++i) {
        const Face face = ReadFace(grabber.shown[i]);
        ASSERT_TRUE(face.complete()) << "picture " << i << ": face " << face.text().toStdString();
        const int hundredths = (face.pair(0) * 60 + face.pair(1)) * 100 + face.pair(2);
        if (hundredths == last)
            continue;  // the same reading, drawn again
        if (last >= 0) {
            EXPECT_GT(direction * (hundredths - last), 0)
                << "picture " << i << ": " << face.text().toStdString() << " after " << last << " hundredths";
        }
        last = hundredths;
        ++readings;
    }
    EXPECT_GE(readings, 50) << "the run's face hardly changed in " << grabber.grabs << " grabs";
}

INSTANTIATE_TEST_SUITE_P(Directions, WholeRunPicture,
                         ::testing::Values(RunCase{"CountUp", 0}, RunCase{"Countdown", 4}),
                         [](const auto &row) { return std::string(row.param.name); });

}  // namespace

namespace {

// A count-up's reading in hundredths (MM SS hh), or -1.
int RunHundredths(const QImage &shot)
{
    const Face face = ReadFace(shot);
    return face.complete() && face.pair(1) < 60 ? (face.pair(0) * 60 + face.pair(1)) * 100 + face.pair(2)
                                                : -1;
}

// Each attempt's outcome: why it could not be made, or the stopped reading and the pictures after.
struct JumpAfterMap {
    std::string missed;
    int stopped = -1;
    std::vector<QImage> after;
};

JumpAfterMap Missed(const std::string &why)
{
    JumpAfterMap attempt;
    attempt.missed = why;
    return attempt;
}

// A count-up whose window another client unmaps for two seconds and maps again, during which the
// seconds' ones change unseen; then the program stops (SIGSTOP) for ten seconds, so that its next
// wake changes the seconds' tens and the hundredths around the seconds' ones, which stays.
JumpAfterMap RunUnmappedThenStopped(ProgramFolder &folder)
{
    JumpAfterMap attempt;
    const auto program = folder.launch();
    if (program->window().isEmpty())
        return Missed("no viewable 204 x 104 window appeared");
    if (!program->click(LabelPoint(layout::LabelTM)) || !program->click(LabelPoint(layout::LabelStart)))
        return Missed("xdotool failed");
    ParkPointer();
    QImage shot;
    QElapsedTimer since;
    int first = -1;
    if (!WaitForShot(
            *program, [&](const QImage &s) { return (first = RunHundredths(s)) >= 100 && first < 140; }, 4000,
            &shot))
        return Missed("the run never read 1.00 to 1.40: " + Describe(shot));
    since.start();
    const QString id = program->window();
    if (!Run("xdotool", {"windowunmap", "--sync", id}).ok())
        return Missed("xdotool windowunmap failed");
    while (first + since.elapsed() / 10 < 315)
        QThread::msleep(5);
    if (!Run("xdotool", {"windowmap", "--sync", id}).ok())
        return Missed("xdotool windowmap failed");
    QThread::msleep(150);  // the expose is taken, the face drawn again
    if (!program->signal(SIGSTOP))
        return Missed("cannot stop the program");
    attempt.stopped = RunHundredths(program->shot());
    if (attempt.stopped / 100 != 3 || attempt.stopped % 100 > 80) {
        program->signal(SIGCONT);
        return Missed("stopped at " + std::to_string(attempt.stopped) + " hundredths, not inside 3.xx");
    }
    QThread::msleep(10000);
    FastGrabber grabber(id);
    if (!grabber.ready() || !program->signal(SIGCONT) ||
        !grabber.grabUntil(QDateTime::currentMSecsSinceEpoch() + 400))
        return Missed("the grabs failed");
    attempt.after = grabber.shown;
    return attempt;
}

}  // namespace

using UnmappedRun = E2ETest;

// The changes of the face while the window was unmapped went by the toolkit's repaint, which the
// window's own copy does not see: after the map, a change around an unchanged slot shows that slot
// as it is now.
TEST_F(UnmappedRun, AChangeAroundAnUnchangedSlotAfterTheMapShowsItAsItIsNow)
{
    JumpAfterMap run;
    for (int attempt = 0; attempt < 3 && (run.stopped < 0 || !run.missed.empty()); ++attempt)
        run = RunUnmappedThenStopped(folder);  // a busy machine may miss the moments; try again
    ASSERT_TRUE(run.missed.empty()) << run.missed;
    ASSERT_FALSE(run.after.empty()) << "nothing grabbed after the program went on";
    // Ten seconds on, and less than one more second.
    for (size_t i = 0; i < run.after.size(); ++i) {
        const int reading = RunHundredths(run.after[i]);
        EXPECT_TRUE(reading == run.stopped || (reading >= run.stopped + 1000 && reading < run.stopped + 1100))
            << "picture " << i << " of " << run.after.size() << " after the stop at " << run.stopped
            << " hundredths: face " << ReadFace(run.after[i]).text().toStdString();
    }
    EXPECT_GE(RunHundredths(run.after.back()), run.stopped + 1000) << "the run did not go on";
}
