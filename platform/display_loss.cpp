#include "platform/display_loss.h"

#include "platform/translations.h"

#include <QCoreApplication>
#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

QString DisplayUnreachableLine()
{
    const char *display = std::getenv("DISPLAY");
    const QString shown =
        display && *display ? QString::fromLocal8Bit(display) : Translate("Display", "not set");
    return Translate("Display", "kiro-clock: cannot reach an X display (DISPLAY=%1); start it "
                                "from a desktop session, or set DISPLAY")
        .arg(shown);
}

// The context's strings are Qt's own literals, alive for the whole program.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

std::mutex heldLock;
QList<HeldMessage> held;
bool starting = false;
QtMessageHandler previous = nullptr;
xcb_connection_t *checkConnection = nullptr;

// Qt hands out no pointer to its own printer while it is the one in use.
void PrintAsQtDoes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
    std::fflush(stderr);
}

bool DisplayReachable()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return reachable;
}

void ReleaseHeldMessages()
{
    QList<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        starting = false;
        messages.swap(held);
    }
    for (const HeldMessage &m : messages)
        previous(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
}

// Qt's connection to the display reads replies it never got when the display goes in the middle
// of its set-up. While that runs, a crash with the display gone (the check connection, still open,
// reads the end of its stream) is the display's going, not a fault of ours.
QByteArray unreachableLine;
int checkSocket = -1;
struct sigaction crashDefault {};

void OnCrashDuringTheStart(int signal)
{
    char byte;
    if (checkSocket >= 0 && recv(checkSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, unreachableLine.constData(), size_t(unreachableLine.size()));
        _exit(1);
    }
    sigaction(signal, &crashDefault, nullptr);
    raise(signal);
}

void CatchCrashesOfTheStart(xcb_connection_t *check)
{
    unreachableLine = DisplayUnreachableLine().toUtf8() + '\n';
    checkSocket = xcb_get_file_descriptor(check);
    struct sigaction catcher {};
    catcher.sa_handler = OnCrashDuringTheStart;
    sigemptyset(&catcher.sa_mask);
    catcher.sa_flags = SA_RESETHAND;
    sigaction(SIGSEGV, &catcher, &crashDefault);
}

void StopCatchingCrashes()
{
    sigaction(SIGSEGV, &crashDefault, nullptr);
    checkSocket = -1;
}

// The application has its own connection: the one that checked the display may go.
void StartStands()
{
    StopCatchingCrashes();
    if (checkConnection)
        xcb_disconnect(checkConnection);
    checkConnection = nullptr;
    ReleaseHeldMessages();
}

void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt would exit with status 1 after this one, and the exit's tidying, through Xlib, print the
    // broken connection once more: the same end, but our line alone.
    if (text.startsWith(QLatin1String("The X11 connection broke"))) {
        PrintDisplayUnreachable();
        std::fflush(stderr);
        _exit(1);
    }
    bool duringTheStart = false;
    {
        const std::lock_guard lock(heldLock);
        duringTheStart = starting;
        if (starting && type != QtFatalMsg) {
            held.append({type, context.file, context.line, context.function, context.category, text});
            return;
        }
    }
    // Qt cannot start without its platform plugin, whose connection to the display failed.
    if (type == QtFatalMsg && duringTheStart && !DisplayReachable()) {
        PrintDisplayUnreachable();
        std::fflush(stderr);
        _exit(1);  // in the middle of the application's constructor: nothing is left to tidy
    }
    if (type == QtFatalMsg)
        ReleaseHeldMessages();
    previous(type, context, text);
}

}  // namespace

void PrintDisplayUnreachable()
{
    std::fprintf(stderr, "%s\n", DisplayUnreachableLine().toUtf8().constData());
}

void WatchForALostDisplay(xcb_connection_t *check)
{
    checkConnection = check;
    starting = true;
    CatchCrashesOfTheStart(check);
    previous = qInstallMessageHandler(OnMessage);
    if (!previous)
        previous = PrintAsQtDoes;
    qAddPreRoutine(StartStands);
}

}  // namespace platform
