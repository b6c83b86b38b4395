// The whole face, labels and captions included, in each state the labels can show, against pictures
// of it kept beside this test: one folder a screen scale (QT_SCALE_FACTOR, set by CTest).
// A face that differs is written to $TMPDIR/kiro-faces-<scale>x/ for a look.
#include "platform/fonts.h"
#include "support/fake_platform.h"
#include "ui/clock_window.h"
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
    std::function<void(ClockWindow &)> reach;  // from a freshly loaded clock
};

void ToTimer(ClockWindow &f) { f.onTimerModeClicked(); }
// As the settings show a window that is not kept on top.
void ToDefault(ClockWindow &f) { f.topmostSwitch->setCaption("Default"); }

const FaceState kStates[] = {
    {"clock", [](ClockWindow &) {}},
    {"clock_default", ToDefault},
    {"timer", ToTimer},
    {"timer_running",
     [](ClockWindow &f) {
         ToTimer(f);
         f.onStartClicked();
     }},
    {"timer_stopped",
     [](ClockWindow &f) {
         ToTimer(f);
         f.onStartClicked();
         f.onStopClearClicked();
     }},
    {"timer_default",
     [](ClockWindow &f) {
         ToTimer(f);
         ToDefault(f);
     }},
    {"exit_pressed", [](ClockWindow &f) { f.exitButton->setBackColour(kRed); }},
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

class LabelFacesTest : public ::testing::TestWithParam<FaceState> {
protected:
    void TearDown() override { ClockWindow::forgetInstance(); }
};

TEST_P(LabelFacesTest, FaceIsThePictureOfIt)
{
    ASSERT_GE(Scale(), 1) << "run with QT_SCALE_FACTOR set";
    fake::Platform fakes;
    fakes.timeOfDay.time = {9, 15, 37};
    ClockWindow &f = ClockWindow::instance();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.clockRefresh->setEnabled(false);
    GetParam().reach(f);
    QCoreApplication::processEvents();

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
    fake::Platform fakes;
    ClockWindow &f = ClockWindow::instance();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    GetParam().reach(f);
    for (const Label *label : {f.modeCaption, f.exitButton, f.topmostSwitch, f.clockModeButton,
                               f.timerModeButton, f.startButton, f.stopClearButton})
        EXPECT_TRUE(label->paintsPicture()) << qPrintable(label->caption());
}

INSTANTIATE_TEST_SUITE_P(States, LabelFacesTest, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<FaceState> &row) {
                             return std::string(row.param.name);
                         });

}  // namespace

namespace {

// A caption with no picture is drawn through the font system, at the width its text takes.
TEST(LabelFallbackTest, CaptionWithoutPictureIsDrawnAsText)
{
    QWidget window;
    window.resize(120, 20);
    Label label(&window, {0, 0}, ClockWindow::instance().exitButton->font(), 11, Label::Alignment::Centre,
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
