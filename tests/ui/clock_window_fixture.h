#pragma once
// A freshly made ClockWindow on fake time, ticks, pump and sound, driven through its controls as a
// user would, and ways to read its face back.
#include "core/clock_model.h"
#include "core/setting_values.h"
#include "profile/settings_files.h"
#include "support/fake_platform.h"
#include "ui/accessibility.h"
#include "ui/alarm_notice.h"
#include "ui/clock_window.h"
#include "ui/window_place.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// The window's control of the role given.
template <typename Part = Control> const Part *PartOf(const ClockWindow &f, const char *role)
{
    const Part *part = WindowPart<Part>(f, role);
    EXPECT_TRUE(part) << "no control " << role;
    return part;
}
inline const Label *LabelOf(const ClockWindow &f, const char *role) { return PartOf<Label>(f, role); }
inline bool Shown(const ClockWindow &f, const char *role) { return PartOf(f, role)->shown(); }

// "hh mm ss" from the glyphs the six slots show; '?' for a slot showing no glyph.
QString FaceOf(const ClockWindow &f);
QString Length(const ClockWindow &f);  // the countdown length as "mm:ss"
// A place in the window given in twips, as the settings file stores it.
QPointF AtTwips(double x, double y);

class ClockWindowTest : public ::testing::Test {
public:
    // The user's configuration folder is one of the test's own, so that no save reaches the home
    // of whoever runs the tests; a test may point XDG_CONFIG_HOME elsewhere in its SetUp.
    ClockWindowTest();
    ~ClockWindowTest() override;

    fake::Platform fakes;
    // Where start values for every user come from; set before the window is made.
    QString systemConfigFolder = "/etc/xdg";

    // Made on first use, at the fake time and with the files set before.
    ClockWindow &window();
    // A new start of the program on the same files: the window made afresh.
    ClockWindow &restart();
    // Gone, as at the program's end; the next window() makes a new one.
    void closeWindow();
    WindowPlace &place();
    float leftTwips() { return TwipsOfPixels(place().place().x()); }
    float topTwips() { return TwipsOfPixels(place().place().y()); }
    const SettingsFiles &settingsFiles();
    // A setting as the clock would read it now.
    QString storedSetting(const char *section, const char *key, const QString &defaultValue = "<missing>");

    void clickLabel(const char *role);
    void doubleClickLabel(const char *role);
    void pressSlot(const char *role, Qt::MouseButton button = Qt::LeftButton);
    void doubleClickSlot(const char *role, Qt::MouseButton button);
    void pressKey();
    // The pointer over the face at `inWindow`: a drag while the background is pressed.
    void movePointer(QPointF inWindow);
    void pressBackground();
    void releaseBackground();
    // The clock refresh's tick, as its wall-clock timer delivers it.
    void tickClockRefresh();
    const SecondTimer *clockRefresh();
    bool clockRefreshArmed() { return fakes.wallClockTimers.anyArmed(); }

    // Timer mode with mm:ss dialled on the four large digits.
    void dial(int mm, int ss);
    // A count-up from 00:00, stopped when it reads `elapsedMs`: the face then shows that reading.
    void showStoppedCountUp(int64_t elapsedMs);
    // During a run: the tick counter moves `ms` on and the run's wake comes.
    void wakeRunAfter(int64_t ms);

private:
    void make();

    QTemporaryDir configHome;
    QByteArray configHomeBefore;
    bool hadConfigHome = false;

    std::unique_ptr<SettingsFiles> files;
    std::unique_ptr<ClockModel> model;
    std::unique_ptr<WindowPlace> windowPlace;
    std::unique_ptr<AlarmNotice> notice;
    std::unique_ptr<ClockWindow> clock;
};
