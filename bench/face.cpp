// kiro-bench-face: reads the six digit slots of the clock's window (or of a saved screenshot) by
// nearest match against the program's own glyphs.
//   read WINDOW [--save PNG]   grabs the window from the X server
//   decode PNG
// Prints "AB CD EF worst boot_before_ns boot_after_ns"; '?' for a slot that matches no glyph well,
// and then exits with status 3.
#include "assets/pictures.h"

#include <QImage>
#include <QString>
#include <xcb/xcb.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

struct Slot {
    int x, y, w, h;
};
// Window-relative: the large pairs at their own size, the small pair stretched.
constexpr std::array<Slot, 6> kSlots{{{24, 30, 20, 35}, {42, 30, 20, 35}, {72, 30, 20, 35}, {90, 30, 20, 35},
                                      {120, 36, 18, 29}, {138, 36, 18, 29}}};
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

// Returns 0 when every slot matched.
int report(const QImage &raw, int64_t before, int64_t after)
{
    const QImage shot = raw.convertToFormat(QImage::Format_RGB32);
    if (shot.width() < 204 || shot.height() < 104) {
        std::fprintf(stderr, "kiro-bench-face: picture is %dx%d, not the 204x104 window\n", shot.width(),
                     shot.height());
        return 1;
    }
    char text[9] = "?? ?? ??";
    const int at[6] = {0, 1, 3, 4, 6, 7};
    double worst = 0;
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
        worst = std::max(worst, best);
        if (best <= kMatchLimit)
            text[at[i]] = char('0' + digit);
        else
            all = false;
    }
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

}  // namespace

int main(int argc, char **argv)
{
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
    std::fprintf(stderr, "usage: kiro-bench-face read WINDOW [--save PNG] | decode PNG\n");
    return 2;
}
