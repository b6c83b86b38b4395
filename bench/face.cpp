// kiro-bench-face: reads the six digit slots of the clock's window (or of a saved screenshot) by
// nearest match against the program's own glyphs.
//   read WINDOW [--save PNG]   grabs the window from the X server
//   decode PNG
// Prints "AB CD EF worst boot_before_ns boot_after_ns"; '?' for a slot that matches no glyph well,
// and then exits with status 3.
//   watch WINDOW SECONDS       reads the window again after every drawing on its face and prints
//                              "boot_ns AB CD EF S" for each face that differs from the last; S is
//                              the half-of-day sign: A (AM shown), P (PM shown), - (neither), ? (both
//                              or unclear). A torn grab shows as a reading out of its order.
//   watch WINDOW SECONDS --all  the same from grabs one after another, not waiting for damage
#include "assets/pictures.h"

#include <QImage>
#include <QString>
#include <xcb/xcb.h>
#ifdef KIRO_BENCH_DAMAGE
#include <xcb/damage.h>
#endif
#include <poll.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct Slot {
    int x, y, w, h;
};
// Window-relative: the large pairs at their own size, the small pair stretched.
constexpr std::array<Slot, 6> kSlots{{{24, 30, 20, 35},
                                      {42, 30, 20, 35},
                                      {72, 30, 20, 35},
                                      {90, 30, 20, 35},
                                      {120, 36, 18, 29},
                                      {138, 36, 18, 29}}};
// Mean difference per colour channel below which a slot counts as showing that glyph. Smoothing
// differences between Qt builds stay far below it; a neighbouring digit is far above it.
constexpr double kMatchLimit = 12.0;

int64_t bootNs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

const QImage &reference(int digit, int w, int h)
{
    static std::array<QImage, 10> large, small;
    auto &set = w == 20 ? large : small;
    if (set[size_t(digit)].isNull()) {
        const QImage glyph = assets::GlyphPicture(digit).convertToFormat(QImage::Format_RGB32);
        set[size_t(digit)] = w == glyph.width() && h == glyph.height()
                                 ? glyph
                                 : glyph.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                       .convertToFormat(QImage::Format_RGB32);
    }
    return set[size_t(digit)];
}

double distance(const QImage &shot, const Slot &s, const QImage &ref)
{
    long long sum = 0;
    for (int y = 0; y < s.h; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(shot.constScanLine(s.y + y)) + s.x;
        const auto *b = reinterpret_cast<const QRgb *>(ref.constScanLine(y));
        for (int x = 0; x < s.w; ++x)
            sum += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) +
                   std::abs(qBlue(a[x]) - qBlue(b[x]));
    }
    return double(sum) / (3.0 * s.w * s.h);
}

// The six slots as "AB CD EF"; false when a slot matches no glyph well ('?' there).
bool readSlots(const QImage &shot, char (&text)[9], double *worst)
{
    std::memcpy(text, "?? ?? ??", 9);
    const int at[6] = {0, 1, 3, 4, 6, 7};
    *worst = 0;
    bool all = true;
    for (size_t i = 0; i < kSlots.size(); ++i) {
        double best = std::numeric_limits<double>::max();
        int digit = -1;
        for (int n = 0; n < 10; ++n) {
            const double d = distance(shot, kSlots[i], reference(n, kSlots[i].w, kSlots[i].h));
            if (d < best) {
                best = d;
                digit = n;
            }
        }
        *worst = std::max(*worst, best);
        if (best <= kMatchLimit)
            text[at[i]] = char('0' + digit);
        else
            all = false;
    }
    return all;
}

// Which half-of-day sign shows: each sign's box against its own picture.
char readSign(const QImage &shot)
{
    const auto shows = [&](const QImage &picture, int y) {
        const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
        return distance(shot, Slot{162, y, pixels.width(), pixels.height()}, pixels) <= kMatchLimit;
    };
    const bool am = shows(assets::AmPicture(), 24), pm = shows(assets::PmPicture(), 48);
    return am && pm ? '?' : am ? 'A' : pm ? 'P' : '-';
}

// Returns 0 when every slot matched.
int report(const QImage &raw, int64_t before, int64_t after)
{
    const QImage shot = raw.convertToFormat(QImage::Format_RGB32);
    if (shot.width() < 204 || shot.height() < 104) {
        std::fprintf(stderr, "kiro-bench-face: picture is %dx%d, not the 204x104 window\n", shot.width(),
                     shot.height());
        return 1;
    }
    char text[9];
    double worst = 0;
    const bool all = readSlots(shot, text, &worst);
    std::printf("%s %.2f %lld %lld\n", text, worst, (long long)before, (long long)after);
    return all ? 0 : 3;
}

// The window's pixels as the server has them; the window must lie wholly on the screen.
QImage grab(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return {};
    const uint16_t width = g->width, height = g->height;
    const uint8_t depth = g->depth;
    free(g);
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u), nullptr);
    if (!r)
        return {};
    QImage image;
    const int bytes = xcb_get_image_data_length(r);
    if ((depth == 24 || depth == 32) && bytes >= width * height * 4) {
        image = QImage(width, height, QImage::Format_RGB32);
        const uint8_t *data = xcb_get_image_data(r);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), data + size_t(y) * width * 4, size_t(width) * 4);
    } else {
        std::fprintf(stderr, "kiro-bench-face: window depth %d is not handled\n", depth);
    }
    free(r);
    return image;
}

// Grabs the window again and again, as fast as the server answers, and reads every picture that
// differs from the one before: a face between two requests of one change shows for as long as
// the requests are apart, which a grab after the damage event may not catch.
int watchAll(xcb_connection_t *c, xcb_window_t window, double seconds)
{
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const int64_t end = bootNs() + int64_t(seconds * 1e9);
    QImage previous;
    std::string last;
    long grabs = 0;
    while (bootNs() < end) {
        const int64_t at = bootNs();
        const QImage shot = grab(c, window);
        if (shot.isNull())
            break;
        ++grabs;
        if (shot == previous)
            continue;
        previous = shot;
        char text[9];
        double worst = 0;
        readSlots(shot, text, &worst);
        const std::string seen = std::string(text) + ' ' + readSign(shot);
        if (last != seen) {
            last = seen;
            std::printf("%lld %s\n", (long long)at, seen.c_str());
        }
    }
    std::fprintf(stderr, "kiro-bench-face: %ld grabs\n", grabs);
    std::fflush(stdout);
    return 0;
}

#ifdef KIRO_BENCH_DAMAGE
// Every drawing request that touches the face (the six slots and the signs) is one damage event;
// the face is read right after the events that came together, so a reading is missed only if it
// stays up for less than one grab (about a millisecond; the shortest stays 5 ms). Grabbing on any
// drawing, not only the hundredths', also catches a face between two requests of one change.
int watch(xcb_connection_t *c, xcb_window_t window, double seconds)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "kiro-bench-face: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
    const uint8_t notify = ext->first_event + XCB_DAMAGE_NOTIFY;
    const Slot face{24, 24, 162 + 34 - 24, 65 - 24};
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const int64_t end = bootNs() + int64_t(seconds * 1e9);
    std::string last;
    while (bootNs() < end) {
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, 50);
        bool touched = false;
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if (e->response_type == notify) {
                const auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                touched = touched || (d->area.x < face.x + face.w && d->area.x + d->area.width > face.x &&
                                      d->area.y < face.y + face.h && d->area.y + d->area.height > face.y);
            }
            free(e);
        }
        if (xcb_connection_has_error(c))
            break;
        if (!touched)
            continue;
        const int64_t at = bootNs();
        const QImage shot = grab(c, window);
        if (shot.isNull())
            break;
        char text[9];
        double worst = 0;
        readSlots(shot, text, &worst);
        const std::string seen = std::string(text) + ' ' + readSign(shot);
        if (last != seen) {
            last = seen;
            std::printf("%lld %s\n", (long long)at, seen.c_str());
        }
    }
    std::fflush(stdout);
    return 0;
}
#else
int watch(xcb_connection_t *, xcb_window_t, double)
{
    std::fprintf(stderr, "kiro-bench-face: built without xcb-damage (install libxcb-damage0-dev)\n");
    return 1;
}
#endif

}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && !std::strcmp(argv[1], "watch")) {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "kiro-bench-face: cannot reach the X display\n");
            return 1;
        }
        const auto window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
        const bool all = argc >= 5 && !std::strcmp(argv[4], "--all");
        const int status =
            all ? watchAll(c, window, std::atof(argv[3])) : watch(c, window, std::atof(argv[3]));
        xcb_disconnect(c);
        return status;
    }
    if (argc >= 3 && !std::strcmp(argv[1], "decode")) {
        const QImage image(QString::fromLocal8Bit(argv[2]));
        if (image.isNull()) {
            std::fprintf(stderr, "kiro-bench-face: cannot read %s\n", argv[2]);
            return 1;
        }
        return report(image, 0, 0);
    }
    if (argc >= 3 && !std::strcmp(argv[1], "read")) {
        const xcb_window_t window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
        const char *save = argc >= 5 && !std::strcmp(argv[3], "--save") ? argv[4] : nullptr;
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "kiro-bench-face: cannot reach the X display\n");
            return 1;
        }
        const int64_t before = bootNs();
        const QImage image = grab(c, window);
        const int64_t after = bootNs();
        xcb_disconnect(c);
        if (image.isNull()) {
            std::fprintf(stderr, "kiro-bench-face: cannot grab window %s\n", argv[2]);
            return 1;
        }
        if (save)
            image.save(QString::fromLocal8Bit(save), "PNG");
        return report(image, before, after);
    }
    std::fprintf(stderr,
                 "usage: kiro-bench-face read WINDOW [--save PNG] | decode PNG | watch WINDOW SECONDS\n");
    return 2;
}
