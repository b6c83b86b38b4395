// The window as assistive technology sees it through Qt's accessibility layer, with the AT-SPI
// bridge on: its tree, the face's text in both modes, the labels' press actions, and how often the
// face is announced. On fake time, ticks, pump and sound.
#include "ui/clock_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class AccessibilityTest : public ClockWindowTest {
public:
    QAccessibleInterface *accessibleWindow() { return QAccessible::queryAccessibleInterface(&window()); }

    // The window's child of that name, or null.
    QAccessibleInterface *named(const QString &name)
    {
        QAccessibleInterface *w = accessibleWindow();
        for (int i = 0; i < w->childCount(); ++i)
            if (w->child(i)->text(QAccessible::Name) == name)
                return w->child(i);
        return nullptr;
    }

    QAccessibleInterface *face() { return accessibleWindow()->child(1); }

    // Presses as a screen reader does; the click arrives with the next events.
    void press(const QString &name)
    {
        QAccessibleInterface *label = named(name);
        // A failed ASSERT leaves this helper only; the calling test runs on and fails at its own
        // checks.
        ASSERT_TRUE(label) << "no child named " << name.toStdString();
        ASSERT_TRUE(label->actionInterface());
        label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

// One expected child. Visible and pressable are separate because START and STOP are hidden in
// clock mode and still offer the press action.
struct Child {
    const char *name;
    QAccessible::Role role;
    bool visible;
    bool pressable;
};

}  // namespace

TEST_F(AccessibilityTest, TheWindowHoldsTheCaptionTheFaceAndTheLabelsInReadingOrder)
{
    fakes.timeOfDay.time = {10, 32, 15};
    QAccessibleInterface *w = accessibleWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), "KIRO-CLOCK");

    const Child expected[] = {
        {"現在時刻", QAccessible::StaticText, true, false},
        {"10:32:15", QAccessible::StaticText, true, false},
        {"minutes, tens", QAccessible::SpinBox, false, false},
        {"minutes, ones", QAccessible::SpinBox, false, false},
        {"seconds, tens", QAccessible::SpinBox, false, false},
        {"seconds, ones", QAccessible::SpinBox, false, false},
        {"CL", QAccessible::Button, true, true},
        {"TM", QAccessible::Button, true, true},
        {"START", QAccessible::Button, false, true},
        {"STOP", QAccessible::Button, false, true},
        {"EXIT", QAccessible::Button, true, true},
        {"Default", QAccessible::Button, true, true},  // no settings file keeps the clock on top
    };
    ASSERT_EQ(w->childCount(), int(std::size(expected)));
    for (int i = 0; i < w->childCount(); ++i) {
        QAccessibleInterface *child = w->child(i);
        const Child &e = expected[i];
        ASSERT_TRUE(child && child->isValid()) << e.name;
        EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(e.name));
        EXPECT_EQ(child->role(), e.role) << e.name;
        EXPECT_EQ(!child->state().invisible, e.visible) << e.name;
        const QStringList actions =
            child->actionInterface() ? child->actionInterface()->actionNames() : QStringList();
        EXPECT_EQ(actions.contains(QAccessibleActionInterface::pressAction()), e.pressable) << e.name;
        EXPECT_EQ(child->parent(), w) << e.name;
        EXPECT_EQ(w->indexOfChild(child), i) << e.name;
        if (e.visible) {
            const QPoint middle = child->rect().center();
            EXPECT_EQ(w->childAt(middle.x(), middle.y()), child) << e.name << " is not found where it lies";
        }
    }
    EXPECT_EQ(face()->textInterface()->text(0, face()->textInterface()->characterCount()), "10:32:15");
    EXPECT_EQ(face()->text(QAccessible::Description), "AM");
    EXPECT_EQ(w->text(QAccessible::Description), "10:32:15, AM") << "what \"where am I\" reads";
}

// A reader's review of the screen finds each character of the reading over the slot that shows it.
TEST_F(AccessibilityTest, EachCharacterOfTheReadingLiesOverItsSlot)
{
    fakes.timeOfDay.time = {10, 8, 42};
    QAccessibleTextInterface *text = face()->textInterface();
    ASSERT_TRUE(text);
    const char *const slotsInOrder[] = {"firstPairTens",  "firstPairOnes", "leftColon",     "secondPairTens",
                                        "secondPairOnes", "rightColon",    "thirdPairTens", "thirdPairOnes"};
    ASSERT_EQ(text->characterCount(), int(std::size(slotsInOrder)));
    for (int i = 0; i < text->characterCount(); ++i) {
        const QWidget *slot = WindowPart<QWidget>(window(), slotsInOrder[i]);
        const QRect onScreen(slot->mapToGlobal(QPoint(0, 0)), slot->size());
        EXPECT_EQ(text->characterRect(i), onScreen) << slotsInOrder[i];
        EXPECT_EQ(text->offsetAtPoint(onScreen.bottomRight()), i) << slotsInOrder[i];
    }
    EXPECT_EQ(text->characterRect(8), QRect());
    EXPECT_EQ(text->offsetAtPoint(QPoint(-5, -5)), -1);
}

namespace {

// A state of the window and what the face says in it.
struct Reading {
    const char *name;
    std::function<void(AccessibilityTest &)> reach;
    const char *text;
    const char *description;
};

// Shows a failed row by its name instead of the bytes of the struct.
void PrintTo(const Reading &r, std::ostream *os) { *os << r.name; }

class FaceReadingTest : public AccessibilityTest, public ::testing::WithParamInterface<Reading> {};

// A countdown of 05:00 stopped on its second pass, 1.23 s in.
void StoppedOnTheSecondPass(AccessibilityTest &t)
{
    t.dial(5, 0);
    t.fakes.tickTimers.onWake = [&](int pass) {
        t.fakes.tickCounter.tick += 1230;
        if (pass == 1)
            t.clickLabel("stopClearButton");
    };
    t.clickLabel("startButton");
    t.fakes.tickTimers.runUntilIdle();
}

}  // namespace

TEST_P(FaceReadingTest, SaysWhatTheDigitsShowAndWhatThePicturesMean)
{
    window();
    GetParam().reach(*this);
    const QString meaning = QString::fromUtf8(GetParam().description);
    EXPECT_EQ(accessibleWindow()->text(QAccessible::Description),
              meaning.isEmpty() ? QString(GetParam().text) : GetParam().text + QString(", ") + meaning);
    QAccessibleInterface *text = face();
    EXPECT_EQ(text->text(QAccessible::Name), GetParam().text);
    EXPECT_EQ(text->text(QAccessible::Value), GetParam().text);
    ASSERT_TRUE(text->textInterface());
    EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()), GetParam().text);
    EXPECT_EQ(text->text(QAccessible::Description), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    States, FaceReadingTest,
    ::testing::Values(Reading{"ClockAfternoon",
                              [](AccessibilityTest &test) {
                                  test.fakes.timeOfDay.time = {15, 4, 33};
                                  test.tickClockRefresh();
                              },
                              "15:04:33", "PM"},
                      Reading{"ClockMorning",
                              [](AccessibilityTest &test) {
                                  test.fakes.timeOfDay.time = {10, 8, 42};
                                  test.tickClockRefresh();
                              },
                              "10:08:42", "AM"},
                      Reading{"TimerDialled", [](AccessibilityTest &test) { test.dial(4, 59); }, "04:59", ""},
                      Reading{"TimerStoppedWithHundredths", StoppedOnTheSecondPass, "04:58.77", ""},
                      Reading{"AlarmRinging",
                              [](AccessibilityTest &test) {
                                  test.dial(0, 1);
                                  test.fakes.tickTimers.onWake = [&](int) {
                                      test.fakes.tickCounter.tick += 300;
                                  };
                                  test.clickLabel("startButton");
                                  test.fakes.tickTimers.runUntilIdle();
                              },
                              "00:00", "countdown finished, alarm ringing"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(AccessibilityTest, ARunningTimerReadsInWholeSeconds)
{
    dial(1, 0);
    QString reading, description;
    fakes.tickTimers.onWake = [&](int pass) {
        fakes.tickCounter.tick += 4680;
        if (pass == 1) {  // 00:55.32 on the digits
            reading = face()->text(QAccessible::Name);
            description = face()->text(QAccessible::Description);
            clickLabel("stopClearButton");
        }
    };
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_EQ(reading, "00:55");
    EXPECT_EQ(description, "timing in progress");
    EXPECT_EQ(face()->text(QAccessible::Name), "00:55.32") << "stopped, the hundredths count";
}

TEST_F(AccessibilityTest, PressingStartRunsAndPressingStopStops)
{
    ClockWindow &f = window();
    press("TM");
    QCoreApplication::processEvents();
    ASSERT_TRUE((f.state().mode() == ClockModel::Mode::Timer));
    for (int i = 0; i < 3; ++i)
        pressSlot("secondPairTens");

    bool ranInside = false;
    fakes.tickTimers.onWake = [&](int pass) {
        fakes.tickCounter.tick += 100;
        if (pass == 2) {
            ranInside = f.state().isCounting();
            press("STOP");
        }
        QCoreApplication::processEvents();  // where the queued press of STOP arrives
        ASSERT_LT(pass, 20) << "STOP's press did not stop the run";
    };
    press("START");
    EXPECT_EQ(fakes.tickTimers.passes, 0) << "the press ran the click inside the assistive technology's call";
    QCoreApplication::processEvents();
    fakes.tickTimers.runUntilIdle();
    EXPECT_TRUE(ranInside) << "START's press did not start a run";
    EXPECT_FALSE(f.state().isCounting());
    EXPECT_EQ(fakes.sound.calls.front(),
              (fake::SoundCall{"start.wav", platform::Repeat::Once, platform::Wait::No}));
    EXPECT_TRUE(named("CLEAR")) << "STOP, now CLEAR, is not named by its new caption";
    EXPECT_EQ(face()->text(QAccessible::Name), "00:29.80");
}

TEST_F(AccessibilityTest, AHiddenOrIdleLabelDoesNothingWhenPressed)
{
    window();
    fakes.tickTimers.onWake = [&](int) {
        clickLabel("stopClearButton");
    };               // a run that starts anyway ends at once
    press("START");  // hidden in clock mode
    QCoreApplication::processEvents();
    fakes.tickTimers.runUntilIdle();
    EXPECT_TRUE(fakes.sound.calls.empty()) << "a hidden START started a run";
    EXPECT_EQ(fakes.tickTimers.passes, 0);

    QAccessibleInterface *caption = accessibleWindow()->child(0);
    ASSERT_TRUE(caption->actionInterface());
    EXPECT_TRUE(caption->actionInterface()->actionNames().isEmpty());
}

namespace {

// The update handler is a plain function pointer and cannot capture, so the test hands over its
// list and the face through these two globals. Null means that nothing is recorded. The list is a
// local of the test, so the pointer has to be cleared before the test ends.
std::vector<QAccessible::Event> *faceEvents = nullptr;
QAccessibleInterface *watchedFace = nullptr;

void CountFaceEvents(QAccessibleEvent *event)
{
    // Updates arrive for every accessible object; only those of the watched face are kept.
    if (faceEvents && event->accessibleInterface() == watchedFace)
        faceEvents->push_back(event->type());
}

}  // namespace

// A run changes the face a hundred times a second; a listener hears of it at most once a second.
TEST_F(AccessibilityTest, TheFaceIsAnnouncedAtMostOnceASecond)
{
    dial(0, 2);
    std::vector<QAccessible::Event> events;
    faceEvents = &events;
    watchedFace = face();
    QAccessible::installUpdateHandler(CountFaceEvents);

    QElapsedTimer watch;
    watch.start();
    fakes.tickTimers.onWake = [&](int) {
        fakes.tickCounter.tick += 10;
        QThread::msleep(10);
        QCoreApplication::processEvents();
    };
    clickLabel("startButton");  // 2 s of face changes, then the alarm
    fakes.tickTimers.runUntilIdle();
    QTest::qWait(1500);  // time for the last reading to go out
    const qint64 elapsedMs = watch.elapsed();
    QAccessible::installUpdateHandler(nullptr);
    faceEvents = nullptr;

    const auto names = std::count(events.begin(), events.end(), QAccessible::NameChanged);
    const auto texts = std::count(events.begin(), events.end(), QAccessible::TextUpdated);
    EXPECT_GE(names, 2) << "the run's readings were not announced";
    EXPECT_LE(names, 1 + elapsedMs / 1000) << "in " << elapsedMs << " ms";
    EXPECT_EQ(texts, names);
    EXPECT_EQ(std::count(events.begin(), events.end(), QAccessible::DescriptionChanged), 2)
        << "running, then the alarm";
    EXPECT_EQ(face()->text(QAccessible::Name), "00:00");
}

// Dialling changes the reading at every press, far more often than once a second: a listener still
// hears of it at most once a second, and of the last reading once the presses stop.
TEST_F(AccessibilityTest, FastDiallingIsAnnouncedAtMostOnceASecond)
{
    ClockWindow &f = window();
    clickLabel("timerModeButton");
    std::vector<QAccessible::Event> events;
    faceEvents = &events;
    watchedFace = face();
    QAccessible::installUpdateHandler(CountFaceEvents);

    QElapsedTimer watch;
    watch.start();
    int presses = 0;
    while (watch.elapsed() < 2500) {
        pressSlot("secondPairOnes");
        ++presses;
        QTest::qWait(50);
    }
    QTest::qWait(1500);  // time for the last reading to go out
    const qint64 elapsedMs = watch.elapsed();
    QAccessible::installUpdateHandler(nullptr);
    faceEvents = nullptr;

    const auto names = std::count(events.begin(), events.end(), QAccessible::NameChanged);
    ASSERT_GE(presses, 20);
    EXPECT_GE(names, 2) << "the dialled readings were not announced";
    EXPECT_LE(names, 1 + elapsedMs / 1000) << presses << " presses in " << elapsedMs << " ms";
    EXPECT_EQ(face()->text(QAccessible::Name), f.state().length().text()) << "the last reading";
}

namespace {

// One of the four large digits stepped through its accessible actions, from a dialled 04:59.
struct DigitStep {
    const char *name;
    const char *role;
    const char *action;  // QAccessibleActionInterface's name
    const char *after;   // the length then
};

void PrintTo(const DigitStep &d, std::ostream *os) { *os << d.name; }

class DigitActionTest : public AccessibilityTest, public ::testing::WithParamInterface<DigitStep> {
public:
    QAccessibleInterface *digit(const char *role)
    {
        return QAccessible::queryAccessibleInterface(
            const_cast<PictureBox *>(WindowPart<PictureBox>(window(), role)));
    }
};

}  // namespace

// The same steps as a left (increase) and a right (decrease) click on the digit, queued as a click.
TEST_P(DigitActionTest, StepsTheDigitAsAClickDoes)
{
    const DigitStep &row = GetParam();
    dial(4, 59);
    QAccessibleInterface *d = digit(row.role);
    ASSERT_TRUE(d && d->actionInterface());
    EXPECT_EQ(d->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::increaseAction(),
                           QAccessibleActionInterface::decreaseAction()}));
    EXPECT_FALSE(d->state().invisible);
    d->actionInterface()->doAction(QString::fromLatin1(row.action));
    EXPECT_EQ(window().state().length().text(), "04:59") << "the step ran inside the caller's request";
    QCoreApplication::processEvents();
    EXPECT_EQ(window().state().length().text(), row.after);
    EXPECT_EQ(face()->text(QAccessible::Name), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DigitActionTest,
    ::testing::Values(DigitStep{"MinuteTensUp", "firstPairTens", "Increase", "14:59"},
                      DigitStep{"MinuteTensDown", "firstPairTens", "Decrease", "54:59"},
                      DigitStep{"MinuteOnesUp", "firstPairOnes", "Increase", "05:59"},
                      DigitStep{"MinuteOnesDown", "firstPairOnes", "Decrease", "03:59"},
                      DigitStep{"SecondTensUp", "secondPairTens", "Increase", "04:09"},
                      DigitStep{"SecondTensDown", "secondPairTens", "Decrease", "04:49"},
                      DigitStep{"SecondOnesUpWraps", "secondPairOnes", "Increase", "04:50"},
                      DigitStep{"SecondOnesDown", "secondPairOnes", "Decrease", "04:58"}),
    [](const auto &row) { return std::string(row.param.name); });

// In clock mode and during a run the digits cannot be dialled: they offer no action, and one asked
// for anyway changes nothing.
TEST_F(DigitActionTest, OfferNothingInClockModeOrWhileARunCounts)
{
    QAccessibleInterface *d = digit("secondPairOnes");
    ASSERT_TRUE(d && d->actionInterface());
    EXPECT_TRUE(d->actionInterface()->actionNames().isEmpty()) << "clock mode";
    EXPECT_TRUE(d->state().invisible) << "clock mode";
    d->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(window().state().length().text(), "00:00");

    dial(0, 30);
    QStringList duringRun;
    fakes.tickTimers.onWake = [&](int pass) {
        fakes.tickCounter.tick += 500;
        if (pass == 1) {
            duringRun = d->actionInterface()->actionNames();
            d->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
            QCoreApplication::processEvents();
            clickLabel("stopClearButton");
        }
    };
    clickLabel("startButton");
    fakes.tickTimers.runUntilIdle();
    EXPECT_TRUE(duringRun.isEmpty()) << duringRun.join(", ").toStdString();
    EXPECT_EQ(window().state().length().text(), "00:30") << "a run's digits were dialled";
}

// With the session not asking for assistive technology (Qt's bridge may still be up), the face is
// not looked at; a reader turned on later hears of the next change.
TEST_F(AccessibilityTest, TheFaceIsAnnouncedOnlyWhileAReaderListens)
{
    fakes.accessibilityStatus.listening = false;
    clickLabel("timerModeButton");
    EXPECT_EQ(fakes.accessibilityStatus.preparations, 1) << "the bridge was not held before the controls";
    std::vector<QAccessible::Event> events;
    faceEvents = &events;
    watchedFace = face();
    QAccessible::installUpdateHandler(CountFaceEvents);
    pressSlot("secondPairOnes");
    QTest::qWait(1300);
    const auto quiet = std::count(events.begin(), events.end(), QAccessible::NameChanged);
    fakes.accessibilityStatus.turn(true);
    pressSlot("secondPairOnes");
    QTest::qWait(600);
    const auto heard = std::count(events.begin(), events.end(), QAccessible::NameChanged);
    fakes.accessibilityStatus.turn(false);
    pressSlot("secondPairOnes");
    QTest::qWait(1300);
    const auto afterOff = std::count(events.begin(), events.end(), QAccessible::NameChanged);
    QAccessible::installUpdateHandler(nullptr);
    faceEvents = nullptr;
    EXPECT_EQ(quiet, 0) << "announced with nobody listening";
    EXPECT_EQ(heard, 1) << "a reader turned on later did not hear the change";
    EXPECT_EQ(afterOff, heard) << "announced after the reader went";
}
