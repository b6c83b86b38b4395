/*
 * Starts a private copy of the program in a temporary folder, drives it from outside with X
 * command line tools and turns what it draws into values a test can compare. AppDir prepares the
 * folder and launches a Clock, whose constructor starts the process and looks up its window id;
 * the later window calls depend on that id. Input goes through xdotool, aimed by the window's
 * current geometry. Screenshots come back as RGB32 images, and the readers compare them pixel by
 * pixel with the program's own pictures at fixed places, giving an "unread" or "unclear" result
 * when nothing fits well enough. Waiting is done by polling with a deadline.
 */
#include "e2e/e2e_harness.h"

#include "assets/pictures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <cstdlib>
#include <iostream>

#ifndef KIRO_CLOCK_BINARY
#error "KIRO_CLOCK_BINARY must name the program under test"
#endif

namespace e2e {

namespace {

constexpr QSize kWindowSize{204, 104};

// KIRO_E2E_PROGRAM runs the same tests against another build of the program.
QString ProgramPath()
{
    // A variable that is set but empty counts as unset, so the built-in path is used.
    const QString chosen = qEnvironmentVariable("KIRO_E2E_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(KIRO_CLOCK_BINARY) : chosen;
}

// Sum over the area of |dr| + |dg| + |db|.
qint64 Distance(const QImage &a, QPoint aAt, const QImage &b, QPoint bAt, QSize size)
{
    // Both rectangles must lie inside their images, as nothing is clipped here. One pixel adds at
    // most 3 * 255 = 765.
    qint64 total = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = a.pixel(aAt.x() + x, aAt.y() + y);
            const QRgb q = b.pixel(bAt.x() + x, bAt.y() + y);
            total +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total;
}

// Comparisons read raw colour values, so pictures are brought to one opaque format first.
QImage Rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// One digit slot: where it lies on the window, the first of its columns nothing covers, and
// whether it shows the glyphs shrunk to 18 x 29.
struct Slot {
    QPoint place;
    // Skipped in both the screenshot and the glyph, so the columns that are compared still line
    // up.
    int firstVisibleColumn;
    bool small;
};

// In the order of Face::digits, two slots to a pair. The small slots are 18 apart (120 and 138),
// exactly the width of a shrunk glyph, so neither covers the other.
constexpr std::array<Slot, 6> kSlots = {{
    {layout::Picture1, 0, false},
    {layout::Picture2, 2, false}, // its first two columns lie under Picture1
    {layout::Picture4, 0, false},
    {layout::Picture5, 2, false}, // under Picture4
    {layout::Image1, 0, true},
    {layout::Image2, 0, true},
}};

const std::array<QImage, 10> &Glyphs(bool small)
{
    // The second conversion is needed because smooth scaling may return another pixel format.
    static const auto make = [](bool scaled) {
        std::array<QImage, 10> all;
        for (int n = 0; n < 10; ++n) {
            const QImage glyph = Rgb32(assets::GlyphPicture(n));
            all[size_t(n)] =
                scaled ? Rgb32(glyph.scaled(18, 29, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) : glyph;
        }
        return all;
    };
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid and repeated polling does not scale the glyphs again.
    static const std::array<QImage, 10> large = make(false);
    static const std::array<QImage, 10> little = make(true);
    return small ? little : large;
}

// The glyph the slot shows: the nearest one, if it is near enough and clearly nearer than the rest.
int ReadSlot(const QImage &shot, const Slot &slot)
{
    const auto &glyphs = Glyphs(slot.small);
    const QSize size(glyphs[0].width() - slot.firstVisibleColumn, glyphs[0].height());
    const QPoint from(slot.firstVisibleColumn, 0);
    // -1 means "none yet". Keeping the runner-up as well lets the end of the function reject a
    // slot that two glyphs fit about equally well.
    qint64 best = -1, second = -1;
    int bestDigit = -1;
    for (int n = 0; n < 10; ++n) {
        const qint64 d = Distance(shot, slot.place + from, glyphs[size_t(n)], from, size);
        if (best < 0 || d < best) {
            // The former best becomes the runner-up; without this step, second would miss it
            // whenever a later digit wins.
            second = best;
            best = d;
            bestDigit = n;
        } else if (second < 0 || d < second) {
            second = d;
        }
    }
    // The limit grows with the compared area: a small slot has 18 * 29 = 522 pixels, so its best
    // distance may be at most 1566.
    const qint64 pixels = qint64(size.width()) * size.height();
    const bool nearEnough = best <= 3 * pixels; // a few levels per pixel for rounding in a stretch
    // The margin of 5100 equals 20 pixels that differ fully in one channel. A slot that fails
    // either test reads as -1 rather than as a guess.
    const bool clearlyNearest = second > best + 20 * 255;
    return nearEnough && clearlyNearest ? bestDigit : -1;
}

// Whether `area` of a picture placed at `at` is what the screenshot shows there.
Shown PictureShown(const QImage &shot, const QImage &picture, QPoint at, const QRect &area)
{
    // `area` is relative to the picture. Adding `at` gives the matching place in the screenshot
    // and in the background, which both use window coordinates.
    const QImage pic = Rgb32(picture);
    const QImage background = Rgb32(assets::BackgroundPicture());
    if (pic.isNull() || shot.isNull())
        return Shown::Unclear;
    const qint64 pixels = qint64(area.width()) * area.height();
    const qint64 toPicture = Distance(shot, at + area.topLeft(), pic, area.topLeft(), area.size());
    const qint64 toBackground =
        Distance(shot, at + area.topLeft(), background, at + area.topLeft(), area.size());
    const qint64 apart = Distance(pic, area.topLeft(), background, at + area.topLeft(), area.size());
    // This must come before the two tests below. If the screenshot were within `pixels` of both
    // picture and background, those two could be at most 2 * pixels apart, so past this point Yes
    // and No cannot both fit. For the 34 x 12 area of AmShown, `pixels` is 408 and the two must
    // differ by more than 816.
    if (apart <= 2 * pixels)
        return Shown::Unclear; // the picture cannot be told from what lies behind it
    if (toPicture <= pixels)
        return Shown::Yes;
    if (toBackground <= pixels)
        return Shown::No;
    return Shown::Unclear;
}

QStringList Lines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
}

std::optional<int> Field(const QString &xwininfo, const char *name)
{
    // The name is escaped so that it matches literally. The sign is optional because a window
    // partly off the screen has negative coordinates.
    const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(name)));
    const auto m = re.match(xwininfo);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

struct WindowInfo {
    QRect geometry;
    bool viewable = false;
};

// Gives nullopt if the command fails, for instance because the window is gone, or if one of the
// four numbers is missing. A window that exists but is unmapped still gives a value, with viewable
// false.
std::optional<WindowInfo> InfoOf(const QString &window)
{
    const CommandResult r = Run("xwininfo", {"-id", window}, 3000);
    if (!r.ok())
        return std::nullopt;
    const QString text = QString::fromUtf8(r.out);
    const auto x = Field(text, "Absolute upper-left X"), y = Field(text, "Absolute upper-left Y");
    const auto w = Field(text, "Width"), h = Field(text, "Height");
    if (!x || !y || !w || !h)
        return std::nullopt;
    return WindowInfo{QRect(*x, *y, *w, *h), text.contains("IsViewable")};
}

int Sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

std::optional<QPoint> PointerPlace()
{
    const CommandResult r = Run("xdotool", {"getmouselocation", "--shell"}, 3000);
    // The tool prints X= and Y= on separate lines: multiline mode lets each ^ match at a line
    // start, and \s+ crosses the line break.
    const QRegularExpression re("^X=(-?\\d+)\\s+^Y=(-?\\d+)", QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(r.out));
    if (!r.ok() || !m.hasMatch())
        return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

// "mousemove --sync" waits for a move that never comes when the pointer is there already.
void AddMove(QStringList &args, QPoint to, std::optional<QPoint> &pointer)
{
    // An unknown pointer place (nullopt) equals no point, so the move is then added.
    if (pointer == to)
        return;
    args << "mousemove"
         << "--sync" << QString::number(to.x()) << QString::number(to.y());
    // Records where the pointer will be once the command has run, so several moves can be chained
    // in one argument list and each is compared with the one before it.
    pointer = to;
}

} // namespace

// The limit applies to starting and to finishing separately, so a call can take longer than
// timeoutMs. Failures are reported in the result: `started` stays false if the program could not
// run, and exitCode is -1 after a crash or a kill.
CommandResult Run(const QString &program, const QStringList &args, int timeoutMs)
{
    CommandResult result;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs)) {
        result.err = QStringLiteral("could not start %1").arg(program).toUtf8();
        return result;
    }
    result.started = true;
    // A command that reads standard input sees its end at once instead of waiting for input until
    // the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        p.kill();
        // The killed process is given time to end, so that what it printed before can still be
        // collected below.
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
        // Tested before the deadline, so the condition is tried at least once even with a timeout
        // of 0, and once more after the last sleep. A slow condition is not interrupted and can
        // overrun the deadline.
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

bool Face::complete() const
{
    return std::all_of(digits.begin(), digits.end(), [](int d) { return d >= 0; });
}

// `index` must be 0, 1 or 2. With digits {1, 2, -1, 5, 0, 7} the pairs are 12, -1 and 7, and
// text() gives "12 ?5 07".
int Face::pair(int index) const
{
    const int tens = digits[size_t(2 * index)], ones = digits[size_t(2 * index + 1)];
    return tens < 0 || ones < 0 ? -1 : 10 * tens + ones;
}

QString Face::text() const
{
    QString s;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i == 2 || i == 4)
            s += ' ';
        s += digits[i] < 0 ? QChar('?') : QChar('0' + digits[i]);
    }
    return s;
}

Face ReadFace(const QImage &shot)
{
    Face face;
    // The slots are fixed places in a window of this size, so a null or differently sized image
    // leaves all digits at -1.
    if (shot.size() != kWindowSize)
        return face;
    for (size_t i = 0; i < kSlots.size(); ++i)
        face.digits[i] = ReadSlot(shot, kSlots[i]);
    return face;
}

// Each value must be from 0 to 99; 7 becomes the digits 0 and 7, as ReadFace would report them.
Face FaceOf(int first, int second, int third)
{
    Face f;
    f.digits = {first / 10, first % 10, second / 10, second % 10, third / 10, third % 10};
    return f;
}

const char *ToString(Shown shown)
{
    switch (shown) {
    case Shown::Yes:
        return "shown";
    case Shown::No:
        return "hidden";
    default:
        return "unclear";
    }
}

// Each indicator is judged on rows no other indicator can cover.
Shown AmShown(const QImage &shot)
{
    // Am covers window rows 24 to 35, just above the top of Running at row 36.
    return PictureShown(shot, assets::AmPicture(), layout::Am, QRect(0, 0, 34, 12));
}
Shown PmShown(const QImage &shot)
{
    return PictureShown(shot, assets::PmPicture(), layout::Pm, QRect(0, 5, 34, 12));
}
Shown RunningShown(const QImage &shot)
{
    // Picture rows 5 to 11 are window rows 41 to 47, which end just above the top of Pm at row 48.
    return PictureShown(shot, assets::RunningPicture(), layout::Running, QRect(0, 5, 33, 7));
}

const char *ToString(Look look)
{
    switch (look) {
    case Look::Hidden:
        return "hidden";
    case Look::Plain:
        return "orange on black";
    case Look::Selected:
        return "black on red";
    default:
        return "neither shown nor hidden";
    }
}

Look LookOfLabel(const QImage &shot, QPoint leftTop)
{
    const QRect area(leftTop, QSize(12, layout::LabelHeight)); // every label is at least this wide
    if (shot.size() != kWindowSize)
        return Look::Other;
    // An exact match with the background is decided first; the colour counts below then deal with
    // a box that has been drawn.
    if (ShowsBackground(shot, area))
        return Look::Hidden;
    int pixels = 0, red = 0, black = 0, redTints = 0, orangeTints = 0, brightOrange = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            ++pixels;
            red += (r == 255 && g == 0 && b == 0);
            black += (r == 0 && g == 0 && b == 0);
            // Black counts as a tint of red here and as a tint of orange below, so both totals can
            // reach `pixels`; the shares of pure red and black tell the two looks apart.
            redTints += (g == 0 && b == 0);
            // Greyscale antialiasing of (255,128,0) on black keeps green at half of red.
            orangeTints += (b == 0 && std::abs(2 * g - r) <= 3);
            brightOrange += (b == 0 && r >= 200 && std::abs(2 * g - r) <= 3);
        }
    // The box has 12 * 11 = 132 pixels, so at least 53 must be pure red. Black text and its
    // softened edges pass as red tints, while one pixel with green or blue in it rules this look
    // out.
    if (redTints == pixels && red * 10 >= pixels * 4)
        return Look::Selected;
    // A box that is entirely black passes the first two conditions; asking for a bright orange
    // pixel makes it Other instead of Plain. Full orange (255,128,0) passes the tint test, as 2 *
    // 128 - 255 = 1.
    if (orangeTints == pixels && black * 10 >= pixels * 4 && brightOrange > 0)
        return Look::Plain;
    return Look::Other;
}

bool ShowsBackground(const QImage &shot, const QRect &area)
{
    const QImage background = Rgb32(assets::BackgroundPicture());
    if (shot.size() != kWindowSize || background.size() != kWindowSize)
        return false;
    // No tolerance here, unlike in PictureShown: one pixel off by one level is enough for false.
    return Distance(shot, area.topLeft(), background, area.topLeft(), area.size()) == 0;
}

// ready_ is set only at the end, so an early return leaves it false with the reason in error_.
// Missing sounds are not an error; hasSound() tells a test whether they are there.
AppDir::AppDir()
{
    if (!dir_.isValid()) {
        error_ = "cannot make a temporary folder";
        return;
    }
    const QString copy = file("kiro-clock");
    if (!QFile::copy(ProgramPath(), copy)) {
        error_ = "cannot copy " + ProgramPath();
        return;
    }
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner | QFile::ReadOwner);
    const QDir built = QFileInfo(ProgramPath()).dir();
    for (const char *name : {"start.wav", "end.wav"})
        if (built.exists(name))
            QFile::copy(built.filePath(name), file(name));
    ready_ = true;
}

bool AppDir::hasSound(const QString &name) const
{
    return QFileInfo::exists(file(name));
}

QByteArray AppDir::iniBytes() const
{
    return ReadFile(iniPath());
}

Ini AppDir::readIni() const
{
    QByteArray bytes = iniBytes();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Strict UTF-8 is tried first, because Shift_JIS text rarely happens to be valid UTF-8.
    // hasError() means something only after the decoding into `text`. If this Qt has no Shift_JIS
    // decoder, the UTF-8 result is kept.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder sjis("Shift_JIS");
        if (sjis.isValid())
            text = sjis.decode(bytes);
    }
    Ini ini;
    QString section;
    for (QString line : text.split('\n')) {
        // Trimming also removes the carriage return of a Windows line ending.
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Skips comments, lines without '=' and lines with nothing before it. The first '=' splits
        // the line, so a value may contain more of them.
        if (eq <= 0 || line.startsWith(';'))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // One pair of quotes is removed after trimming, so spaces inside the quotes survive: `Name
        // = " a=b "` gives the value " a=b ".
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.mid(1, value.size() - 2);
        // Keys before the first section header go under an empty section name, and a repeated key
        // keeps its last value.
        ini[section][line.left(eq).trimmed()] = value;
    }
    return ini;
}

std::unique_ptr<Clock> AppDir::launch(Audio audio, const EnvEdit &edit)
{
    return std::make_unique<Clock>(*this, audio, edit);
}

// The folder is used only during construction and no reference is kept, but the process goes on
// running in it. The AppDir must therefore outlive the Clock, as its temporary folder is deleted
// with it.
Clock::Clock(const AppDir &dir, Audio audio, const EnvEdit &edit)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the program picks xcb itself
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    if (audio == Audio::Disk) {
        env.insert("SDL_AUDIODRIVER", "disk");
        // SDL's disk driver writes the samples to this file instead of playing them, so a test can
        // search the recording.
        env.insert("SDL_DISKAUDIOFILE", dir.audioPath());
    } else {
        env.insert("SDL_AUDIODRIVER", "dummy");
    }
    // Runs after the defaults above, so a test can override each of them.
    if (edit)
        edit(env);
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(dir.path());
    // Standard error joins standard output, so log() holds both.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(dir.file("kiro-clock"), {});
    if (process_.waitForStarted(5000))
        findWindow();
}

Clock::~Clock()
{
    if (running()) {
        // The process is ended before the log is read, so the output printed below is complete.
        process_.kill();
        process_.waitForFinished(3000);
    }
    const QString printed = log();
    if (::testing::Test::HasFailure() && !printed.trimmed().isEmpty())
        std::cerr << "--- kiro-clock printed:\n" << printed.toStdString() << "---\n";
}

QString Clock::log()
{
    // readAll() takes the bytes out of the process, so they are gathered in output_ and each call
    // returns the whole log. Decoding it all anew keeps a character that was split between two
    // reads intact.
    output_ += process_.readAll();
    return QString::fromUtf8(output_);
}

bool Clock::findWindow()
{
    // --sync makes xdotool wait until a visible window of this process appears; the 10 second
    // limit ends the wait if none does.
    const CommandResult found =
        Run("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(pid())}, 10000);
    if (!found.ok())
        return false;
    for (const QString &id : Lines(found.out)) {
        const auto info = InfoOf(id.trimmed());
        if (!info || !info->viewable)
            continue;
        // Counts the viewable windows of whatever size, so a test can notice an extra one. If
        // several have the clock's size, the last one listed becomes window_.
        ++viewableWindows_;
        if (info->geometry.size() == kWindowSize)
            window_ = id.trimmed();
    }
    return !window_.isEmpty();
}

std::optional<QRect> Clock::geometry() const
{
    if (window_.isEmpty())
        return std::nullopt;
    // Asked from the X server at each call, since the window may have been moved since the last
    // one.
    const auto info = InfoOf(window_);
    if (!info)
        return std::nullopt;
    return info->geometry;
}

QImage Clock::shot() const
{
    if (window_.isEmpty())
        return {};
    QProcess xwd, convert;
    // The pipe from xwd to convert has to be set up before either of them starts.
    xwd.setStandardOutputProcess(&convert);
    convert.start("convert", {"xwd:-", "png:-"});
    xwd.start("xwd", {"-silent", "-id", window_});
    const bool done = xwd.waitForFinished(5000) && convert.waitForFinished(5000);
    if (!done) {
        // If either tool hangs or fails to start, both are ended here, so that no process is still
        // running when the QProcess objects are destroyed.
        xwd.kill();
        convert.kill();
        xwd.waitForFinished(1000);
        convert.waitForFinished(1000);
        return {};
    }
    const QImage image = QImage::fromData(convert.readAllStandardOutput(), "PNG");
    // Readers use fixed window coordinates, so an image of another size is treated as a failed
    // shot.
    if (image.size() != kWindowSize)
        return {};
    return Rgb32(image);
}

QStringList Clock::netWmState() const
{
    const CommandResult r = Run("xprop", {"-id", window_, "_NET_WM_STATE"}, 3000);
    const QString text = QString::fromUtf8(r.out);
    const qsizetype eq = text.indexOf('=');
    // A window without the property gets a reply with no '=' in it, so "no states" and "command
    // failed" both give an empty list.
    if (!r.ok() || eq < 0)
        return {};
    QStringList atoms;
    for (const QString &a : text.mid(eq + 1).split(','))
        if (!a.trimmed().isEmpty())
            atoms << a.trimmed();
    return atoms;
}

QString Clock::wmName() const
{
    const CommandResult r = Run("xprop", {"-id", window_, "WM_NAME"}, 3000);
    const QRegularExpression re("=\\s*\"(.*)\"");
    const auto m = re.match(QString::fromUtf8(r.out));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool Clock::click(QPoint at, int button, int count)
{
    // Presses apart from one another, not a double click the program would see as one.
    static QElapsedTimer sinceLast;
    // The timer is static, hence shared by all Clock objects: clicks on two instances are spaced
    // out too. A deliberate double click is made with count = 2, whose presses are 60 ms apart
    // within one command.
    if (sinceLast.isValid() && sinceLast.elapsed() < 600)
        QThread::msleep(ulong(600 - sinceLast.elapsed()));
    const auto g = geometry();
    if (!g)
        return false;
    std::optional<QPoint> pointer = PointerPlace();
    QStringList args;
    AddMove(args, g->topLeft() + at, pointer);
    args << "click"
         << "--repeat" << QString::number(count) << "--delay"
         << "60" << QString::number(button);
    const CommandResult r = Run("xdotool", args);
    // Timed from the end of the command, which is close to the last press.
    sinceLast.start();
    return r.ok();
}

bool Clock::drag(QPoint from, QPoint travel, int button)
{
    const auto g = geometry();
    if (!g)
        return false;
    // Screen coordinates, fixed once before the press: if the window follows the pointer, the
    // later targets do not shift with it.
    const QPoint start = g->topLeft() + from;
    std::optional<QPoint> pointer = PointerPlace();
    QStringList args;
    AddMove(args, start, pointer);
    // The program anchors the drag at the first move it sees: like a hand, the first move is a
    // pixel, and it comes after the press has been taken in.
    args << "mousedown" << QString::number(button) << "sleep"
         << "0.05";
    const QPoint first(Sign(travel.x()), Sign(travel.y()));
    AddMove(args, start + first, pointer);
    args << "sleep"
         << "0.05";
    // Rounds up, so a step is about 8 pixels at most along the longer axis. A travel of (20,-5)
    // gives (20 + 7) / 8 = 3 steps. With no travel there is one step, but AddMove drops it and
    // what remains is a press and a release.
    const int steps = std::max(1, (std::max(std::abs(travel.x()), std::abs(travel.y())) + 7) / 8);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on `travel`. For (20,-5),
        // first is (1,-1) and the rest (19,-4), so the offsets from the start are (7,-2), (14,-4)
        // and (20,-5).
        AddMove(args, start + first + (travel - first) * i / steps, pointer);
        args << "sleep"
             << "0.01";
    }
    args << "sleep"
         << "0.05"
         << "mouseup" << QString::number(button);
    // Press, moves and release form a single xdotool command, which keeps the pauses between them
    // short and even.
    return Run("xdotool", args, 10000).ok();
}

bool Clock::activate()
{
    auto focused = [this] {
        const CommandResult r = Run("xdotool", {"getwindowfocus"}, 3000);
        // Both ids come from xdotool, which prints them in decimal, so they can be compared as
        // text.
        return r.ok() && QString::fromUtf8(r.out).trimmed() == window_;
    };
    if (focused())
        return true;
    // Activation is a request to the window manager. If the focus does not follow, windowfocus
    // below sets it directly. The polls decide the result, not the commands' exit codes.
    Run("xdotool", {"windowactivate", "--sync", window_}, 3000);
    if (WaitUntil(focused, 1000, 50))
        return true;
    Run("xdotool", {"windowfocus", "--sync", window_}, 3000);
    return WaitUntil(focused, 1000, 50);
}

bool Clock::key(const QString &keys)
{
    // The keys go to whichever window has the focus, so nothing is typed unless the clock has it.
    if (!activate())
        return false;
    return Run("xdotool", {"key", keys}, 5000).ok();
}

std::optional<int> Clock::waitForExit(int timeoutMs)
{
    // A process that has already ended is not waited for; its exit status is read straight away.
    if (running() && !process_.waitForFinished(timeoutMs))
        return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process_.exitCode();
}

bool WaitForShot(const Clock &clock, const std::function<bool(const QImage &)> &condition, int timeoutMs,
                 QImage *last)
{
    QImage shot;
    const bool held = WaitUntil(
        [&] {
            shot = clock.shot();
            // A failed screenshot counts as "not yet", so `condition` is not called with a null
            // image.
            return !shot.isNull() && condition(shot);
        },
        timeoutMs, 30);
    // Filled in on a timeout as well, so that a test can report what was on the screen; it is null
    // if the last screenshot failed.
    if (last)
        *last = shot;
    return held;
}

QByteArray WavSamples(const QString &path)
{
    const QByteArray wav = ReadFile(path);
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    // Bytes go through quint8 because char may be signed and would spread its sign bit over the
    // higher bytes. The rate 44100 is stored as 44 AC hex: 68 + 172 * 256. Callers must make sure
    // that all the bytes lie inside the file.
    auto le32 = [&](qsizetype at) {
        return quint32(quint8(wav[at])) | quint32(quint8(wav[at + 1])) << 8 |
               quint32(quint8(wav[at + 2])) << 16 | quint32(quint8(wav[at + 3])) << 24;
    };
    auto le16 = [&](qsizetype at) { return quint16(quint8(wav[at])) | quint16(quint8(wav[at + 1])) << 8; };
    bool deviceFormat = false;
    // Walks the chunks after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size.
    // With a 16-byte "fmt " chunk first, the next one starts at 12 + 8 + 16 = 36; if that is
    // "data", its samples start at 44.
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const quint32 size = le32(at + 4);
        const QByteArray id = wav.mid(at, 4);
        // The length test covers the last field read below, two bytes at at + 22.
        if (id == "fmt " && size >= 16 && at + 24 <= wav.size())
            deviceFormat =
                le16(at + 8) == 1 && le16(at + 10) == 1 && le32(at + 12) == 44100 && le16(at + 22) == 16;
        // A "data" chunk that comes before a suitable "fmt " gives an empty result. mid() stops at
        // the end of the file if the stated size is larger.
        if (id == "data")
            return deviceFormat ? wav.mid(at + 8, qsizetype(size)) : QByteArray();
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return {};
}

QByteArray Fingerprint(const QByteArray &samples)
{
    constexpr qsizetype kLength = 4096; // 2048 samples: no chance match in a recording
    QByteArray loudest;
    qint64 loudestSum = 0;
    // Windows of 4096 bytes overlap, starting 1024 bytes apart; the even step keeps each start on
    // a sample boundary. Input shorter than one window gives an empty result.
    for (qsizetype at = 0; at + kLength <= samples.size(); at += 1024) {
        qint64 sum = 0;
        for (qsizetype i = at; i + 1 < at + kLength; i += 2)
            sum += std::abs(int(qint16(quint16(quint8(samples[i])) | quint16(quint8(samples[i + 1])) << 8)));
        // Strictly greater, so the earliest of equally loud windows wins and pure silence gives an
        // empty result, which could not identify anything in a recording.
        if (sum > loudestSum) {
            loudestSum = sum;
            loudest = samples.mid(at, kLength);
        }
    }
    return loudest;
}

qint64 FileSize(const QString &path)
{
    const QFileInfo info(path);
    // -1 tells a missing file from an empty one, which ReadFile() does not: it returns an empty
    // array for both.
    return info.exists() ? info.size() : -1;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace e2e
