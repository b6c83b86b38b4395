#pragma once
// The X session the tests run in: commands run to their end, and the X tools (xdotool, xwininfo,
// xprop, xwd) asked about windows and told to move the pointer and type, their output read back.
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace e2e {

// Skips the test when there is no X display to run on.
#define E2E_REQUIRE_DISPLAY()                                                                                \
    do {                                                                                                     \
        if (qEnvironmentVariableIsEmpty("DISPLAY"))                                                          \
            GTEST_SKIP() << "DISPLAY is not set: end-to-end tests need an X server";                         \
    } while (0)

struct CommandResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

// Runs a command to its end, killing it after timeoutMs.
CommandResult Run(const QString &program, const QStringList &args, int timeoutMs = 5000);

// Polls until `condition` holds or the deadline passes; true when it held.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs, int pollMs = 20);

// Puts the pointer where no test window is, so a new window never starts under it.
void ParkPointer();

struct WindowInfo {
    QRect geometry;  // on the screen
    bool viewable = false;
};
std::optional<WindowInfo> InfoOf(const QString &window);

// The visible windows of a process, waiting a while for the first; empty if none appeared.
QStringList VisibleWindowsOf(qint64 pid);

// The window's content as the X server has it, or a null image on failure.
QImage Screenshot(const QString &window);

QStringList NetWmState(const QString &window);  // the atoms of _NET_WM_STATE
QString WmName(const QString &window);
// The window that has the keyboard focus, as xdotool names it; empty on failure.
QString FocusedWindow();
// Client windows of the window manager from bottom to top, as xdotool names them.
QStringList StackingOrder();

// Pointer and keys, in screen coordinates.
bool ClickAt(QPoint at, int button, int count);
// Presses at `from`, moves by `travel` like a hand would (a first short step, then even steps),
// releases. Returns false if a command failed.
bool DragFrom(QPoint from, QPoint travel, int button);
// Gives the window the keyboard focus; true once it has it.
bool Focus(const QString &window);
bool PressKeys(const QString &keys);

}  // namespace e2e
