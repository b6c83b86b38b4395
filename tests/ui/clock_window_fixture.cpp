#include "clock_window_fixture.h"

#include "ui/digit_glyphs.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace {

QChar Digit(const ClockWindow &f, const char *role)
{
    const Control *slot = PartOf(f, role);
    QImage shown;
    if (const auto *box = qobject_cast<const PictureBox *>(slot))
        shown = box->shownImage();
    else if (const auto *image = qobject_cast<const ImageBox *>(slot))
        shown = image->shownImage();
    for (int n = 0; n < 10; ++n)
        if (Glyph(n).cacheKey() == shown.cacheKey())
            return QChar('0' + n);
    return '?';
}

QPoint InWindow(const QWidget *control)
{
    return control->mapTo(control->window(), QPoint(3, control->height() / 2));
}

// A spot of the face's background, clear of every control.
constexpr QPoint kBackground(3, 3);

}  // namespace

QString FaceOf(const ClockWindow &f)
{
    return QString("%1%2 %3%4 %5%6")
        .arg(Digit(f, "firstPairTens"), Digit(f, "firstPairOnes"), Digit(f, "secondPairTens"),
             Digit(f, "secondPairOnes"), Digit(f, "thirdPairTens"), Digit(f, "thirdPairOnes"));
}

QString Length(const ClockWindow &f) { return f.state().length().text(); }

QPointF AtTwips(double x, double y) { return {PixelsOfTwips(x), PixelsOfTwips(y)}; }

ClockWindowTest::ClockWindowTest()
    : configHomeBefore(qgetenv("XDG_CONFIG_HOME")),
      hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    EXPECT_TRUE(configHome.isValid());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
}

ClockWindowTest::~ClockWindowTest()
{
    closeWindow();
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", configHomeBefore);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void ClockWindowTest::make()
{
    platform::ProgramLocation &location = platform::location();
    files = std::make_unique<SettingsFiles>(
        SettingsFiles::Program{location.programFolder(), location.programName(), location.installFolder()},
        systemConfigFolder);
    model = std::make_unique<ClockModel>();
    windowPlace = std::make_unique<WindowPlace>(*files);
    notice = std::make_unique<AlarmNotice>();
    clock = std::make_unique<ClockWindow>(*model, *windowPlace, *notice);
}

ClockWindow &ClockWindowTest::window()
{
    if (!clock)
        make();
    if (!clock->isVisible()) {
        clock->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(clock.get()));
    }
    return *clock;
}

ClockWindow &ClockWindowTest::restart()
{
    closeWindow();
    return window();
}

void ClockWindowTest::closeWindow()
{
    clock.reset();
    notice.reset();
    windowPlace.reset();
    model.reset();
    files.reset();
}

WindowPlace &ClockWindowTest::place()
{
    window();
    return *windowPlace;
}

const SettingsFiles &ClockWindowTest::settingsFiles()
{
    window();
    return *files;
}

QString ClockWindowTest::storedSetting(const char *section, const char *key, const QString &defaultValue)
{
    return platform::profile().readString(QString::fromUtf8(section), QString::fromUtf8(key), defaultValue,
                                          settingsFiles().pathForReading());
}

void ClockWindowTest::clickLabel(const char *role)
{
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {}, InWindow(PartOf(window(), role)));
}

void ClockWindowTest::doubleClickLabel(const char *role)
{
    QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, {}, InWindow(PartOf(window(), role)));
}

void ClockWindowTest::pressSlot(const char *role, Qt::MouseButton button)
{
    QTest::mouseClick(window().windowHandle(), button, {}, InWindow(PartOf(window(), role)));
}

void ClockWindowTest::doubleClickSlot(const char *role, Qt::MouseButton button)
{
    QTest::mouseDClick(window().windowHandle(), button, {}, InWindow(PartOf(window(), role)));
}

void ClockWindowTest::pressKey() { QTest::keyClick(&window(), Qt::Key_Space); }

void ClockWindowTest::movePointer(QPointF inWindow)
{
    // From the place the window keeps; the window system reports the pointer in whole pixels.
    const QPointF global = (place().place() + inWindow).toPoint();
    QMouseEvent move(QEvent::MouseMove, inWindow, inWindow, global, Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&window(), &move);
}

// Straight to the window, as the window system delivers a press on its background: a press
// through the test window would bring a move of the pointer of its own.
void ClockWindowTest::pressBackground()
{
    const QPointF global = place().place() + QPointF(kBackground);
    QMouseEvent press(QEvent::MouseButtonPress, kBackground, kBackground, global, Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&window(), &press);
}

void ClockWindowTest::releaseBackground()
{
    const QPointF global = place().place() + QPointF(kBackground);
    QMouseEvent release(QEvent::MouseButtonRelease, kBackground, kBackground, global, Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(&window(), &release);
}

const SecondTimer *ClockWindowTest::clockRefresh()
{
    const auto *refresh = window().findChild<const SecondTimer *>("clockRefresh", Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(refresh) << "no clock refresh";
    return refresh;
}

void ClockWindowTest::tickClockRefresh()
{
    if (const SecondTimer *refresh = clockRefresh())
        emit const_cast<SecondTimer *>(refresh)->tick();
}

void ClockWindowTest::dial(int mm, int ss)
{
    clickLabel("timerModeButton");
    for (int n = 0; n < mm / 10; ++n)
        pressSlot("firstPairTens");
    for (int n = 0; n < mm % 10; ++n)
        pressSlot("firstPairOnes");
    for (int n = 0; n < ss / 10; ++n)
        pressSlot("secondPairTens");
    for (int n = 0; n < ss % 10; ++n)
        pressSlot("secondPairOnes");
}

void ClockWindowTest::showStoppedCountUp(int64_t elapsedMs)
{
    dial(0, 0);
    clickLabel("startButton");
    wakeRunAfter(elapsedMs);
    clickLabel("stopClearButton");
}

void ClockWindowTest::wakeRunAfter(int64_t ms)
{
    fakes.tickCounter.tick += ms;
    EXPECT_TRUE(fakes.tickTimers.fireArmed()) << "no run was waiting for a wake";
}
