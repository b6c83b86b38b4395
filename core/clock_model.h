#pragma once
// The clock's state and what each of the user's actions does to it, with no window and no clock of
// its own: every moment comes in as a tick of the caller's tick counter (milliseconds).
//
// The state has two parts. The mode says what the face shows when no run is going (the time of
// day, or the dialled length); the run state says whether a run counts, is stopped, or has run out
// and rings. A run and its alarm can happen in clock mode too: a key in clock mode shows START.
#include "core/face_values.h"

#include <QString>
#include <cstdint>

class ClockModel {
public:
    enum class Mode { Clock, Timer };
    enum class Run {
        Ready,         // no run: the face shows the mode's own picture
        CountingUp,    // a stopwatch run, from a dialled length of 00:00
        CountingDown,  // a countdown of the dialled length
        Stopped,       // STOP froze the face; CLEAR shows
        Ringing,       // the countdown ran out and its alarm loops
    };
    enum class Digit { MinuteTens, MinuteOnes, SecondTens, SecondOnes };
    enum class Step { Up, Down };
    // What an acknowledgement (a key, a mouse move, a mode label) did.
    enum class Acknowledged { Nothing, Quietly, EndingTheAlarm };

    struct Length {
        int minuteTens = 0;
        int minuteOnes = 0;
        int secondTens = 0;
        int secondOnes = 0;
        bool isZero() const { return milliseconds() == 0; }
        int64_t milliseconds() const;
        QString text() const;  // "MM:SS"
        bool operator==(const Length &) const = default;
    };

    Mode mode() const { return currentMode; }
    Run run() const { return currentRun; }
    bool isCounting() const { return currentRun == Run::CountingUp || currentRun == Run::CountingDown; }
    const Length &length() const { return dialled; }
    // The length of the countdown that ran out last, as it was dialled.
    const Length &rungLength() const { return rung; }
    // The tick a count-up started at, or the tick a countdown ends at.
    int64_t runOrigin() const { return origin; }

    // Which labels show. START's is the model's own record; the others follow from the state.
    bool startShown() const { return startLabelShown; }
    bool stopClearShown() const { return isCounting() || currentRun == Run::Stopped; }
    bool stopClearReadsStop() const { return isCounting(); }
    bool runningIndicatorShown() const { return isCounting() || currentRun == Run::Ringing; }
    bool clockModeShown() const { return !runningIndicatorShown(); }

    // CL: the time of day again; hides START. Ends a ringing alarm. Ignored while a run counts, when
    // the label is not shown.
    Acknowledged showClock();
    // TM: the dialled length goes back to 00:00 and START shows. Ends a ringing alarm. Ignored
    // (Nothing) while a run counts.
    Acknowledged showTimer();
    // A press on one of the four large digits, in timer mode with no run counting; each digit wraps
    // (tens of minutes and of seconds 0-5, ones 0-9). False when ignored.
    bool stepDigit(Digit digit, Step step);
    // START at `tick`: a dialled length counts down, 00:00 counts up. Ends a ringing alarm.
    void start(int64_t tick);
    // The one label that reads STOP during a run and CLEAR after it. STOP freezes the face and shows
    // CLEAR; CLEAR sets the length back to 00:00 and shows START.
    enum class StopClear { Ignored, Stopped, Cleared };
    StopClear stopOrClear();
    // A key, or the notification's action. Ignored while a run counts; otherwise shows START.
    Acknowledged acknowledgeByKey();
    // A mouse move over the face: acknowledges only in timer mode and while no run counts.
    Acknowledged acknowledgeByMove();

    // The milliseconds the face shows at `tick` during a run: elapsed for a count-up, remaining
    // (below zero just past the end) for a countdown.
    int64_t readingAt(int64_t tick) const;
    FaceValues faceAt(int64_t tick) const { return FaceValuesOf(readingAt(tick)); }
    // A countdown has run out at `tick`: it rings, the length goes back to 00:00 and START shows.
    // False, and nothing changes, before the end or outside a countdown.
    bool runOutIfDue(int64_t tick);
    // The tick at which the face of a counting run next changes, 1 ms past it, so that a wake then
    // reads the new value; a countdown's last wake is 1 ms past its end tick, when it runs out.
    int64_t nextFaceChange(int64_t tick) const;

private:
    Acknowledged endAlarm();
    void clearLength() { dialled = {}; }

    Mode currentMode = Mode::Clock;
    Run currentRun = Run::Ready;
    Length dialled;
    Length rung;
    int64_t origin = 0;
    bool startLabelShown = false;
};
