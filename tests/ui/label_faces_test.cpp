// The whole face, labels and captions included, in each state the labels can show, against pictures
// of it kept beside this test: one folder a screen scale (QT_SCALE_FACTOR, set by CTest).
// A face that differs is written to $TMPDIR/kiro-faces-<scale>x/ for a look.
#include "clock_window_fixture.h"
#include "platform/fonts.h"
#include "ui/face_colours.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct FaceState {
    const char *name;
    std::vector<const char *> clicks;  // the labels clicked, from a fresh clock that no file keeps on top
};

const FaceState kStates[] = {
    {"clock", {"topmostSwitch"}},
    {"clock_default", {}},
    {"timer", {"topmostSwitch", "timerModeButton"}},
    {"timer_running", {"topmostSwitch", "timerModeButton", "startButton"}},
    {"timer_stopped", {"topmostSwitch", "timerModeButton", "startButton", "stopClearButton"}},
    {"timer_default", {"timerModeButton"}},
    {"exit_pressed", {"topmostSwitch", "exitButton"}},
};

void PrintTo(const FaceState &state, std::ostream *os) { *os << state.name; }

int Scale() { return qEnvironmentVariableIntValue("QT_SCALE_FACTOR"); }

QString ReferencePath(const char *name)
{
    return QString("%1/%2x/%3.png").arg(KIRO_FACES_DIR).arg(Scale()).arg(name);
}

QString KeepForALook(const QImage &shot, const char *name)
{
    const QString dir = QDir::tempPath() + QString("/kiro-faces-%1x").arg(Scale());
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    shot.save(path);
    return path;
}

class LabelFacesTest : public ClockWindowTest, public ::testing::WithParamInterface<FaceState> {
protected:
    ClockWindow &reach()
    {
        ClockWindow &f = window();
        for (const char *label : GetParam().clicks)
            clickLabel(label);
        QCoreApplication::processEvents();
        return f;
    }
};

TEST_P(LabelFacesTest, FaceIsThePictureOfIt)
{
    ASSERT_GE(Scale(), 1) << "run with QT_SCALE_FACTOR set";
    fakes.timeOfDay.time = {9, 15, 37};
    ClockWindow &f = reach();

    const QImage shot = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(204, 104) * Scale());
    QImage wanted;
    ASSERT_TRUE(wanted.load(ReferencePath(GetParam().name)))
        << "no picture " << qPrintable(ReferencePath(GetParam().name)) << "; this face is in "
        << qPrintable(KeepForALook(shot, GetParam().name));
    wanted = wanted.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(wanted.size(), shot.size());

    int differing = 0;
    QRect where;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != wanted.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "within device pixels " << where.x() << "," << where.y() << " "
                            << where.width() << "x" << where.height() << "; this face is in "
                            << qPrintable(KeepForALook(shot, GetParam().name));
}

// No label of the window's goes through the font system, in any of its states.
TEST_P(LabelFacesTest, EveryLabelPaintsABuiltPicture)
{
    const ClockWindow &f = reach();
    for (const char *role : {"modeCaption", "exitButton", "topmostSwitch", "clockModeButton",
                             "timerModeButton", "startButton", "stopClearButton"})
        EXPECT_TRUE(LabelOf(f, role)->paintsPicture())
            << role << ": " << qPrintable(LabelOf(f, role)->caption());
}

INSTANTIATE_TEST_SUITE_P(States, LabelFacesTest, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<FaceState> &row) {
                             return std::string(row.param.name);
                         });

}  // namespace

namespace {

// A caption with no picture is drawn through the font system, at the width its text takes.
using LabelFallbackTest = ClockWindowTest;

TEST_F(LabelFallbackTest, CaptionWithoutPictureIsDrawnAsText)
{
    QWidget holder;
    holder.resize(120, 20);
    Label label(&holder, {0, 0}, LabelOf(window(), "exitButton")->font(), 11, Label::Alignment::Centre,
                "EXIT", kBlack, kOrange);
    ASSERT_TRUE(label.paintsPicture());
    const int pictureWidth = label.width();
    label.setCaption("EXITS");
    EXPECT_FALSE(label.paintsPicture());
    EXPECT_GT(label.width(), pictureWidth);
    const QImage shot = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int orange = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            orange += shot.pixel(x, y) == kOrange;
    EXPECT_GT(orange, 10) << "no caption drawn";
}

}  // namespace
