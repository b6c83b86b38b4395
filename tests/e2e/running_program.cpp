#include "e2e/running_program.h"

#include "e2e/screen_reading.h"
#include "e2e/x_session.h"
#include "support/pixels.h"

#include <QProcessEnvironment>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

namespace e2e {

RunningProgram::RunningProgram(const ProgramFolder &folder, Audio audio, Expect expect, const EnvEdit &edit)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the program picks xcb itself
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    // English, whatever the caller's desktop speaks, unless a test asks for a language.
    for (const char *language : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(language);
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_RUNTIME_DIR", folder.runtimeDir());
    if (audio == Audio::Disk) {
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", folder.audioPath());
    } else {
        env.insert("SDL_AUDIODRIVER", "dummy");
    }
    if (edit)
        edit(env);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList launcher = folder.launcher();
    if (launcher.isEmpty())
        process.start(folder.file("kiro-clock"), folder.arguments());
    else
        process.start(launcher.first(),
                      launcher.mid(1) + QStringList{folder.file("kiro-clock")} + folder.arguments());
    if (process.waitForStarted(5000) && expect == Expect::Window)
        findWindow();
}

RunningProgram::~RunningProgram()
{
    if (running()) {
        process.kill();
        process.waitForFinished(3000);
    }
    const QString printed = log();
    if (::testing::Test::HasFailure() && !printed.trimmed().isEmpty())
        std::cerr << "--- kiro-clock printed:\n" << printed.toStdString() << "---\n";
}

QString RunningProgram::log()
{
    // readAll() empties the process's buffer, so the bytes are gathered in output and each call
    // returns the whole text. Decoding it all anew keeps a character split between two reads
    // intact.
    output += process.readAll();
    return QString::fromUtf8(output);
}

bool RunningProgram::findWindow()
{
    for (const QString &id : VisibleWindowsOf(pid())) {
        const auto info = InfoOf(id);
        if (!info || !info->viewable)
            continue;
        // Viewable windows of other sizes count too, and the count adds up over repeated searches.
        // The id comes from the last window of the clock's size.
        ++viewableCount;
        if (info->geometry.size() == layout::kWindowSize)
            windowId = id;
    }
    return !windowId.isEmpty();
}

std::optional<QRect> RunningProgram::geometry() const
{
    if (windowId.isEmpty())
        return std::nullopt;
    const auto info = InfoOf(windowId);
    if (!info)
        return std::nullopt;
    return info->geometry;
}

QImage RunningProgram::shot() const
{
    if (windowId.isEmpty())
        return {};
    const QImage image = Screenshot(windowId);
    // A picture of another size is treated as a failed shot; WaitForShot() then polls again
    // without asking its condition.
    if (image.size() != layout::kWindowSize)
        return {};
    return pixels::rgb32(image);
}

QStringList RunningProgram::netWmState() const { return NetWmState(windowId); }

QString RunningProgram::wmName() const { return WmName(windowId); }

bool RunningProgram::click(QPoint at, int button, int count)
{
    const auto g = geometry();
    return g && ClickAt(g->topLeft() + at, button, count);
}

bool RunningProgram::drag(QPoint from, QPoint travel, int button)
{
    const auto g = geometry();
    return g && DragFrom(g->topLeft() + from, travel, button);
}

bool RunningProgram::activate() { return Focus(windowId); }

bool RunningProgram::key(const QString &keys) { return activate() && PressKeys(keys); }

bool RunningProgram::keyToFocus(const QString &keys) { return Run("xdotool", {"key", keys}, 5000).ok(); }

bool RunningProgram::hasKeyboardFocus() const { return !windowId.isEmpty() && FocusedWindow() == windowId; }

bool RunningProgram::signal(int number)
{
    // Once the process has ended, pid() is 0, and kill() with 0 would signal the test's own
    // process group, so running() is asked first.
    if (!running() || ::kill(pid_t(pid()), number) != 0)
        return false;
    return number != SIGKILL || process.waitForFinished(3000);
}

std::optional<int> RunningProgram::waitForExit(int timeoutMs)
{
    // A process already seen to end skips the wait, so the call can be repeated and gives the same
    // code.
    if (running() && !process.waitForFinished(timeoutMs))
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.exitCode();
}

bool WaitForShot(const RunningProgram &program, const std::function<bool(const QImage &)> &condition,
                 int timeoutMs, QImage *last)
{
    QImage shot;
    const bool held = WaitUntil(
        [&] {
            shot = program.shot();
            return !shot.isNull() && condition(shot);
        },
        timeoutMs, 30);
    // The shot is handed over on a timeout too, for the failure message; it is null if the last
    // attempt failed.
    if (last)
        *last = shot;
    return held;
}

}  // namespace e2e
