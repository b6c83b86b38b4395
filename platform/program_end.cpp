#include "platform/platform.h"
#include "profile/file_replace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace platform {
namespace {

// Ends the process from wherever it is, a handler of the window included. Nothing is destroyed on
// the way out: the window and the sound voice are still in use by the very call that ends the program.
class ImmediateEnd final : public ProgramEnd {
public:
    // A save in progress finishes first, so it leaves no temporary file. The notification's close
    // goes next: it leaves on QtDBus's own thread while the rest is done, with no wait for it (best
    // effort).
    void end() override
    {
        ini::stopReplacing();
        services().notifier->alarmEnded();
        services().windowSystem->flush();
        services().sound->stopAll();
        LeaveNoClaimBehind();
        std::_Exit(0);
    }
};

// How long the main thread has to take the end over before the watcher ends the program itself:
// a sound played to its end keeps the main thread away from its event loop. An idle event loop
// takes it over within a millisecond or so.
constexpr std::chrono::milliseconds kMainThreadGrace{10};

bool ignoredOnEntry(int number)
{
    struct sigaction now {};
    return sigaction(number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// A SIGHUP ignored on entry (nohup) stays ignored: taken by the watcher, it would end the clock.
sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        if (number != SIGHUP || !ignoredOnEntry(SIGHUP))
            sigaddset(&set, number);
    return set;
}

// A line written to a closed pipe (stderr into `| head`) fails with EPIPE and is dropped, rather
// than ending the clock.
void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

std::atomic<bool> windowUp{false};

void watchEndSignals(sigset_t set)
{
    int received = 0;
    while (sigwait(&set, &received) != 0) {
    }
    if (!windowUp) {
        // Nothing to close yet; only a save (the start file's copy) may be under way.
        ini::stopReplacing();
        LeaveNoClaimBehind();
        std::_Exit(0);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { programEnd().end(); }, Qt::QueuedConnection);
    std::this_thread::sleep_for(kMainThreadGrace);
    programEnd().end();
}

}  // namespace

void WatchEndSignals()
{
    // A write past the file-size limit then fails with EFBIG instead of ending the clock.
    std::signal(SIGXFSZ, SIG_IGN);
    ignoreBrokenPipes();
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(watchEndSignals, set).detach();
}

void EndSignalsLikeAClose() { windowUp = true; }

template <> ProgramEnd *makeReal<ProgramEnd>() { return new ImmediateEnd; }

}  // namespace platform
