#pragma once
// One running copy of the program from a ProgramFolder: its process, its window on the display
// (found by the process id), input sent to that window and screenshots of it.
#include "e2e/program_folder.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace e2e {

class RunningProgram {
public:
    RunningProgram(const ProgramFolder &folder, Audio audio, Expect expect = Expect::Window,
                   const EnvEdit &edit = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    bool running() const { return process.state() != QProcess::NotRunning; }
    qint64 pid() const { return process.processId(); }
    QString window() const { return windowId; }    // empty when none was found
    bool waitForWindow() { return findWindow(); }  // for a start made with Expect::NoWindow
    int viewableWindows() const { return viewableCount; }
    QString log();  // what the program printed so far

    std::optional<QRect> geometry() const;  // on the screen, from the X server
    QImage shot() const;                    // 204 x 104, or null on failure
    QStringList netWmState() const;
    QString wmName() const;

    // Pointer and keys, in window coordinates (the window's current place is added).
    bool click(QPoint at, int button = 1, int count = 1);
    // Presses at `from`, moves by `travel` like a hand would, releases. False if a command failed.
    bool drag(QPoint from, QPoint travel, int button);
    bool activate();
    bool key(const QString &keys);
    // Keys to whichever window has the keyboard focus, without making ours the active one first.
    bool keyToFocus(const QString &keys);
    bool hasKeyboardFocus() const;
    // Sends a signal to the process (SIGKILL, SIGSTOP, SIGCONT); after SIGKILL it is reaped.
    bool signal(int number);

    // Waits for the process to end; the exit code, or nullopt on timeout or a crash.
    std::optional<int> waitForExit(int timeoutMs);

private:
    bool findWindow();

    QProcess process;
    QByteArray output;
    QString windowId;
    int viewableCount = 0;
};

// Reads a screenshot and polls until `condition` holds for it; the last one is left in *last.
bool WaitForShot(const RunningProgram &program, const std::function<bool(const QImage &)> &condition,
                 int timeoutMs, QImage *last = nullptr);

}  // namespace e2e
