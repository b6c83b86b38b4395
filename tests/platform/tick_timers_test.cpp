// The real tick timers on the real tick counter and the kernel's timerfd, as a run uses them: each
// wake asks for the next moment from inside the one before.
#include "platform/timer_fd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace {

// The kernel's calls, recorded on the way through; `noTimerFd` plays a kernel without timerfd.
namespace kernel {
bool noTimerFd = false;
int clockId = -1;
struct Arming {
    int flags;
    int64_t atMs;  // 0 disarmed
};
std::vector<Arming> armings;

int Create(int clock, int flags)
{
    clockId = clock;
    return noTimerFd ? -1 : ::timerfd_create(clock, flags);
}
int SetTime(int fd, int flags, const itimerspec *expiry, itimerspec *previous)
{
    const int64_t ns = int64_t(expiry->it_value.tv_sec) * 1000000000 + expiry->it_value.tv_nsec;
    armings.push_back({flags, ns / 1000000});
    EXPECT_EQ(ns % 1000000, 0) << "a moment between two ticks of the counter";
    return ::timerfd_settime(fd, flags, expiry, previous);
}
ssize_t Read(int fd, void *buffer, size_t size) { return ::read(fd, buffer, size); }
}  // namespace kernel

int64_t Now() { return platform::tickCounter().now(); }

// Runs the event loop until `done` or five seconds, whichever comes first.
bool RunUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

void RunFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(deadline.remainingTime()));
}

class TickTimersTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        kernel::noTimerFd = GetParam();
        kernel::clockId = -1;
        kernel::armings.clear();
        timers = platform::makeTimerFdTickTimers({kernel::Create, kernel::SetTime, kernel::Read});
    }

    std::unique_ptr<platform::TickTimers> timers;
};

// The steps of a run's face, 9 and 11 ms in turn: every wake comes at or after its moment, once.
TEST_P(TickTimersTest, EachMomentAskedFromTheWakeBeforeComesOnceAndNeverEarly)
{
    std::vector<int64_t> asked, woke;
    std::unique_ptr<platform::TickTimer> timer;
    timer = timers->make([&] {
        woke.push_back(Now());
        if (asked.size() < 30) {
            asked.push_back(asked.back() + (asked.size() % 2 ? 9 : 11));
            timer->fireAt(asked.back());
        }
    });
    asked.push_back(Now() + 5);
    timer->fireAt(asked.back());
    ASSERT_TRUE(RunUntil([&] { return woke.size() >= asked.size() && asked.size() == 30; }))
        << woke.size() << " wakes for " << asked.size() << " moments";
    RunFor(50);
    ASSERT_EQ(woke.size(), asked.size()) << "a wake that asked for no moment woke again";
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_GE(woke[i], asked[i]) << "wake " << i << " came before its moment";
}

TEST_P(TickTimersTest, ANewMomentReplacesTheOldAndAMomentPastComesAtOnce)
{
    int wakes = 0;
    const std::unique_ptr<platform::TickTimer> timer = timers->make([&] { ++wakes; });
    timer->fireAt(Now() + 60000);
    timer->fireAt(Now() - 1000);
    ASSERT_TRUE(RunUntil([&] { return wakes > 0; })) << "a moment past never came";
    RunFor(50);
    EXPECT_EQ(wakes, 1);
}

TEST_P(TickTimersTest, ACancelledMomentNeverComes)
{
    int wakes = 0;
    const std::unique_ptr<platform::TickTimer> timer = timers->make([&] { ++wakes; });
    timer->fireAt(Now() + 10);
    timer->cancel();
    RunFor(60);
    EXPECT_EQ(wakes, 0);
    timer->fireAt(Now() + 10);  // and it can be set again
    EXPECT_TRUE(RunUntil([&] { return wakes == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Kernel, TickTimersTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &row) {
                             return std::string(row.param ? "WithoutTimerFd" : "WithTimerFd");
                         });

// The counter's own clock, boot time, so that the wait counts a suspend; an absolute moment, so
// that asking again costs no reading of the clock and a late wake never moves the next one.
TEST(RealTickTimers, WaitOnTheBootClockForAnAbsoluteMoment)
{
    kernel::noTimerFd = false;
    kernel::armings.clear();
    const auto timers = platform::makeTimerFdTickTimers({kernel::Create, kernel::SetTime, kernel::Read});
    const std::unique_ptr<platform::TickTimer> timer = timers->make([] {});
    EXPECT_EQ(kernel::clockId, CLOCK_BOOTTIME);
    const int64_t moment = Now() + 100000;
    timer->fireAt(moment);
    ASSERT_FALSE(kernel::armings.empty());
    EXPECT_EQ(kernel::armings.back().flags, TFD_TIMER_ABSTIME);
    EXPECT_EQ(kernel::armings.back().atMs, moment);
    timer->cancel();
    EXPECT_EQ(kernel::armings.back().atMs, 0) << "cancel left it armed";
}

}  // namespace
