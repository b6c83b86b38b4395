// kiro-bench-floor RATE: the least a program can do to keep a digit of the clock's face changing.
// A plain xcb window of the clock's size that puts one 18x29 image (the size of a small digit)
// RATE times a second at the same place and sleeps in between; 100 is a stopwatch run's rate, 1 a
// clock's. Its CPU, wakeups and X server share are the floor the program is measured against.
#include <xcb/xcb.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

}  // namespace

int main(int argc, char **argv)
{
    const int rate = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rate < 1 || rate > 1000) {
        std::fprintf(stderr, "usage: kiro-bench-floor RATE (puts a second, 1 to 1000)\n");
        return 2;
    }
    int number = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "kiro-bench-floor: cannot reach the X display\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 204, 104, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const uint32_t pid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                        1, &pid);
    const char name[] = "kiro-bench-floor";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof name - 1, name);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_map_window(c, window);
    xcb_flush(c);

    // Two pictures, so that every put changes what the window shows.
    constexpr int kWidth = 18, kHeight = 29;
    std::vector<uint32_t> pictures[2] = {std::vector<uint32_t>(kWidth * kHeight, 0x00ff8000),
                                         std::vector<uint32_t>(kWidth * kHeight, 0x00200000)};
    const int64_t period = 1000000000 / rate;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned n = 0;; ++n) {
        next.tv_nsec += long(period);
        while (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const std::vector<uint32_t> &picture = pictures[n % 2];
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, kWidth, kHeight, 138, 36, 0,
                      screen->root_depth, uint32_t(picture.size() * 4),
                      reinterpret_cast<const uint8_t *>(picture.data()));
        xcb_flush(c);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            free(e);
        if (xcb_connection_has_error(c))
            return 0;
    }
}
