/*
 * Drives the X session by running command-line tools and parsing what they print. Run starts a
 * process, waits for it within a time limit and gathers its result; almost everything else builds
 * on it, while Screenshot pipes two processes together itself. WaitUntil supplies the polling for
 * effects that arrive later. Window ids are handed around as decimal strings, the form xdotool
 * prints, so ids that xprop lists in hexadecimal are converted first. Pointer actions are
 * collected into one xdotool argument list and sent in a single run, with the pointer's expected
 * place tracked while the list is built. Failures come back as empty values or false, not as
 * exceptions.
 */
#include "e2e/x_session.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>

namespace e2e {

namespace {

QStringList Lines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
}

// Finds a line such as "Width: 204" and returns 204; a minus sign is accepted, since a window may
// lie partly off the screen. No match gives an empty result, which stays distinct from a real 0.
std::optional<int> Field(const QString &xwininfo, const char *name)
{
    const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(name)));
    const auto m = re.match(xwininfo);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

std::optional<QPoint> PointerPlace()
{
    const CommandResult r = Run("xdotool", {"getmouselocation", "--shell"}, 3000);
    // The two values stand on separate lines; \s+ crosses the line break, and the multiline option
    // lets the second ^ match after it.
    const QRegularExpression re("^X=(-?\\d+)\\s+^Y=(-?\\d+)", QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(r.out));
    if (!r.ok() || !m.hasMatch())
        return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

// "mousemove --sync" waits for a move that never comes when the pointer is there already.
void AddMove(QStringList &args, QPoint to, std::optional<QPoint> &pointer)
{
    // An unknown place compares unequal to every point, so the move is then added.
    if (pointer == to)
        return;
    args << "mousemove"
         << "--sync" << QString::number(to.x()) << QString::number(to.y());
    // Nothing has moved yet: this records where the pointer will be once the list has run up to
    // here, so the next AddMove on the same list compares with the right place.
    pointer = to;
}

}  // namespace

CommandResult Run(const QString &program, const QStringList &args, int timeoutMs)
{
    CommandResult result;
    QProcess p;
    p.start(program, args);
    // A program that cannot be started leaves `started` false and the exit code at -1, so ok() is
    // false.
    if (!p.waitForStarted(timeoutMs)) {
        result.err = QStringLiteral("could not start %1").arg(program).toUtf8();
        return result;
    }
    result.started = true;
    // Gives a command that reads standard input an end of file instead of letting it wait for
    // more.
    p.closeWriteChannel();
    // The limit applies to starting and to finishing separately, so a call can last longer than
    // timeoutMs. After a kill the process is waited for, and whatever it had printed is still
    // returned.
    if (!p.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        p.kill();
        p.waitForFinished(2000);
    }
    result.out = p.readAllStandardOutput();
    result.err = p.readAllStandardError();
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return result;
}

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs, int pollMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Tested before the deadline is, so the condition is tried at least once, and once more
        // after the last sleep. A slow condition can overrun the limit, as it is not interrupted.
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(pollMs);
    }
}

void ParkPointer()
{
    std::optional<QPoint> pointer = PointerPlace();
    QStringList args;
    AddMove(args, {1270, 790}, pointer);
    if (!args.isEmpty())
        Run("xdotool", args, 3000);
}

std::optional<WindowInfo> InfoOf(const QString &window)
{
    const CommandResult r = Run("xwininfo", {"-id", window}, 3000);
    if (!r.ok())
        return std::nullopt;
    const QString text = QString::fromUtf8(r.out);
    const auto x = Field(text, "Absolute upper-left X"), y = Field(text, "Absolute upper-left Y");
    const auto w = Field(text, "Width"), h = Field(text, "Height");
    // All four numbers or nothing, so a caller does not get a half-filled rectangle.
    if (!x || !y || !w || !h)
        return std::nullopt;
    return WindowInfo{QRect(*x, *y, *w, *h), text.contains("IsViewable")};
}

// xdotool walks every window on the display and dies of the X server's BadWindow when one of them
// is destroyed under it, as a killed client's windows are while the next start shows its own: such
// a search is tried again, until a window of the process shows or 10 s have passed.
QStringList VisibleWindowsOf(qint64 pid)
{
    QStringList windows;
    WaitUntil(
        [&] {
            const CommandResult found =
                Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
            if (!found.ok())
                return false;
            // Ids are added only in the pass that ends the wait, so repeated tries do not leave
            // duplicates.
            for (const QString &id : Lines(found.out))
                windows << id.trimmed();
            return !windows.isEmpty();
        },
        10000, 20);
    return windows;
}

QImage Screenshot(const QString &window)
{
    QProcess xwd, convert;
    // xwd's output goes straight into convert, which is started first to be there as the reader.
    xwd.setStandardOutputProcess(&convert);
    convert.start("convert", {"xwd:-", "png:-"});
    xwd.start("xwd", {"-silent", "-id", window});
    // Only the end of both processes is checked, not their exit codes. If a failed xwd leaves
    // convert without a picture, fromData finds no PNG and returns a null image.
    const bool done = xwd.waitForFinished(5000) && convert.waitForFinished(5000);
    if (!done) {
        xwd.kill();
        convert.kill();
        xwd.waitForFinished(1000);
        convert.waitForFinished(1000);
        return {};
    }
    return QImage::fromData(convert.readAllStandardOutput(), "PNG");
}

QStringList NetWmState(const QString &window)
{
    const CommandResult r = Run("xprop", {"-id", window, "_NET_WM_STATE"}, 3000);
    const QString text = QString::fromUtf8(r.out);
    // A window without the property gets a "not found" line with no '=', so no state and a failed
    // command both give an empty list.
    const qsizetype eq = text.indexOf('=');
    if (!r.ok() || eq < 0)
        return {};
    QStringList atoms;
    for (const QString &a : text.mid(eq + 1).split(','))
        if (!a.trimmed().isEmpty())
            atoms << a.trimmed();
    return atoms;
}

QString WmName(const QString &window)
{
    const CommandResult r = Run("xprop", {"-id", window, "WM_NAME"}, 3000);
    // The greedy match runs to the last quote on the line, so a title that contains quotes is not
    // cut short.
    const QRegularExpression re("=\\s*\"(.*)\"");
    const auto m = re.match(QString::fromUtf8(r.out));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString FocusedWindow()
{
    const CommandResult r = Run("xdotool", {"getwindowfocus"}, 3000);
    return r.ok() ? QString::fromUtf8(r.out).trimmed() : QString();
}

QStringList StackingOrder()
{
    const CommandResult r = Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}, 3000);
    QStringList windows;
    for (const QString &id : QString::fromUtf8(r.out).section('#', 1).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qulonglong number = id.trimmed().toULongLong(&ok, 0);
        if (ok)
            windows << QString::number(number);
    }
    return windows;
}

bool ClickAt(QPoint at, int button, int count)
{
    // Presses apart from one another, not a double click the program would see as one.
    static QElapsedTimer sinceLast;
    // Counts from the end of the previous call, whichever test made it: if 250 ms have passed, it
    // sleeps the other 350. The `count` clicks within one call are meant to belong together and
    // come 60 ms apart.
    if (sinceLast.isValid() && sinceLast.elapsed() < 600)
        QThread::msleep(ulong(600 - sinceLast.elapsed()));
    std::optional<QPoint> pointer = PointerPlace();
    QStringList args;
    AddMove(args, at, pointer);
    args << "click"
         << "--repeat" << QString::number(count) << "--delay"
         << "60" << QString::number(button);
    const CommandResult r = Run("xdotool", args);
    sinceLast.start();
    return r.ok();
}

bool DragFrom(QPoint from, QPoint travel, int button)
{
    std::optional<QPoint> pointer = PointerPlace();
    QStringList args;
    AddMove(args, from, pointer);
    // The program anchors the drag at the first move it sees: like a hand, the first move is a
    // pixel, and it comes after the press has been taken in.
    args << "mousedown" << QString::number(button) << "sleep"
         << "0.05";
    const QPoint first(Sign(travel.x()), Sign(travel.y()));
    AddMove(args, from + first, pointer);
    args << "sleep"
         << "0.05";
    // One step for every 8 pixels of the longer axis, rounded up. A travel of (40,-20) starts with
    // (1,-1) and spreads the remaining (39,-19) over 5 steps, the last ending exactly at (40,-20).
    // With no travel there is one step, AddMove drops the moves, and the button is pressed and
    // released in place.
    const int steps = std::max(1, (std::max(std::abs(travel.x()), std::abs(travel.y())) + 7) / 8);
    for (int i = 1; i <= steps; ++i) {
        AddMove(args, from + first + (travel - first) * i / steps, pointer);
        args << "sleep"
             << "0.01";
    }
    args << "sleep"
         << "0.05"
         << "mouseup" << QString::number(button);
    return Run("xdotool", args, 10000).ok();
}

bool Focus(const QString &window)
{
    auto focused = [&window] {
        const CommandResult r = Run("xdotool", {"getwindowfocus"}, 3000);
        return r.ok() && QString::fromUtf8(r.out).trimmed() == window;
    };
    if (focused())
        return true;
    // Asks the window manager first. If that does not bring the focus within a second, windowfocus
    // sets it directly, which needs no window manager. The polls decide, not the commands' exit
    // codes.
    Run("xdotool", {"windowactivate", "--sync", window}, 3000);
    if (WaitUntil(focused, 1000, 50))
        return true;
    Run("xdotool", {"windowfocus", "--sync", window}, 3000);
    return WaitUntil(focused, 1000, 50);
}

bool PressKeys(const QString &keys) { return Run("xdotool", {"key", keys}, 5000).ok(); }

}  // namespace e2e
