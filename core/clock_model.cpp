#include "core/clock_model.h"

#include <algorithm>

namespace {

// Wraps within 0..top.
int Stepped(int digit, int top, ClockModel::Step step)
{
    if (step == ClockModel::Step::Down)
        return digit == 0 ? top : digit - 1;
    return digit == top ? 0 : digit + 1;
}

}  // namespace

int64_t ClockModel::Length::milliseconds() const
{
    return 600000 * int64_t(minuteTens) + 60000 * int64_t(minuteOnes) + 10000 * int64_t(secondTens) +
           1000 * int64_t(secondOnes);
}

QString ClockModel::Length::text() const
{
    return QString("%1%2:%3%4").arg(minuteTens).arg(minuteOnes).arg(secondTens).arg(secondOnes);
}

// Every acknowledgement ends with the running indicator gone; only a ringing alarm has a sound to end.
ClockModel::Acknowledged ClockModel::endAlarm()
{
    if (currentRun != Run::Ringing)
        return Acknowledged::Quietly;
    currentRun = Run::Ready;
    return Acknowledged::EndingTheAlarm;
}

ClockModel::Acknowledged ClockModel::showClock()
{
    if (isCounting())
        return Acknowledged::Nothing;
    // endAlarm leaves a Stopped run as it is, so the check for Stopped below still sees it.
    const Acknowledged alarm = endAlarm();
    currentMode = Mode::Clock;
    startLabelShown = false;
    if (currentRun == Run::Stopped)
        currentRun = Run::Ready;  // CLEAR goes with START
    return alarm;
}

ClockModel::Acknowledged ClockModel::showTimer()
{
    if (isCounting())
        return Acknowledged::Nothing;
    const Acknowledged alarm = endAlarm();
    currentMode = Mode::Timer;
    startLabelShown = true;  // beside CLEAR, if a stopped run still shows it
    clearLength();
    return alarm;
}

bool ClockModel::stepDigit(Digit digit, Step step)
{
    if (isCounting() || currentMode != Mode::Timer)
        return false;
    switch (digit) {
    case Digit::MinuteTens: dialled.minuteTens = Stepped(dialled.minuteTens, 5, step); break;
    case Digit::MinuteOnes: dialled.minuteOnes = Stepped(dialled.minuteOnes, 9, step); break;
    case Digit::SecondTens: dialled.secondTens = Stepped(dialled.secondTens, 5, step); break;
    case Digit::SecondOnes: dialled.secondOnes = Stepped(dialled.secondOnes, 9, step); break;
    }
    return true;
}

void ClockModel::start(int64_t tick)
{
    startLabelShown = false;
    // showClock leaves the dialled length alone, so a length dialled earlier also counts down when
    // started in clock mode.
    if (dialled.isZero()) {
        currentRun = Run::CountingUp;
        origin = tick;
    } else {
        currentRun = Run::CountingDown;
        // With 00:10 dialled at tick 5000 the end is 15000, so tick 12000 reads 3000.
        origin = tick + dialled.milliseconds();
    }
}

ClockModel::StopClear ClockModel::stopOrClear()
{
    if (isCounting()) {
        // From here readingAt gives 0, so the caller has to take the value to freeze before this
        // call.
        currentRun = Run::Stopped;
        return StopClear::Stopped;
    }
    if (currentRun != Run::Stopped)
        return StopClear::Ignored;
    currentRun = Run::Ready;
    clearLength();
    startLabelShown = true;
    return StopClear::Cleared;
}

ClockModel::Acknowledged ClockModel::acknowledgeByKey()
{
    if (isCounting())
        return Acknowledged::Nothing;
    const Acknowledged alarm = endAlarm();
    startLabelShown = true;
    if (currentRun == Run::Stopped)
        currentRun = Run::Ready;  // CLEAR gives way to START
    return alarm;
}

ClockModel::Acknowledged ClockModel::acknowledgeByMove()
{
    if (isCounting() || currentMode != Mode::Timer)
        return Acknowledged::Nothing;
    return endAlarm();
}

int64_t ClockModel::readingAt(int64_t tick) const
{
    switch (currentRun) {
    case Run::CountingUp: return tick - origin;
    case Run::CountingDown: return origin - tick;
    default: return 0;
    }
}

bool ClockModel::runOutIfDue(int64_t tick)
{
    if (currentRun != Run::CountingDown || readingAt(tick) >= 0)
        return false;
    currentRun = Run::Ringing;
    rung = dialled;
    clearLength();
    startLabelShown = true;
    return true;
}

int64_t ClockModel::nextFaceChange(int64_t tick) const
{
    const int step = currentRun == Run::CountingUp ? +1 : -1;
    const int64_t change = tick + MillisecondsToNextFace(readingAt(tick), step) + 1;
    // With origin 1000 and tick 997 the reading is 3, and the face holds through -5, giving 1007;
    // the cap wakes the caller at 1001, when runOutIfDue first succeeds.
    if (currentRun == Run::CountingDown)
        return std::min(change, origin + 1);  // the first moment the reading is below zero
    return change;
}
