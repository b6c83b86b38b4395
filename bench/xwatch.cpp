// kiro-bench-x: the X-side probes of the benchmark, on plain xcb so that the probe itself stays light.
//   now                                   CLOCK_BOOTTIME and CLOCK_REALTIME, in ns
//   start [--keep] [--log F] [--timeout S] -- PROG ARGS...
//                                         starts PROG, prints "ms window pid" once its window is viewable
//   damage WINDOW SECONDS [--watch FILE]  prints every damage rectangle of WINDOW (and size changes of FILE)
//   wmready [SECONDS]                     waits until the window manager frames new windows
//   release BUTTON                        releases a held button through XTEST; prints the clock before and
//                                         after, so a click's moment is known to a fraction of a millisecond
#include <xcb/xcb.h>
#ifdef KIRO_BENCH_DAMAGE
#include <xcb/damage.h>
#endif
#ifdef KIRO_BENCH_XTEST
#include <xcb/xtest.h>
#endif

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int64_t nowNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: kiro-bench-x now\n"
                 "       kiro-bench-x start [--keep] [--log FILE] [--timeout SECONDS] -- PROGRAM ARGS...\n"
                 "       kiro-bench-x wmready [SECONDS]\n"
                 "       kiro-bench-x release BUTTON\n"
                 "       kiro-bench-x damage WINDOW SECONDS [--watch FILE]\n");
    return 2;
}

xcb_connection_t *connectOrDie(xcb_screen_t **screen)
{
    int number = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "kiro-bench-x: cannot reach the X display\n");
        std::exit(1);
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    *screen = it.data;
    return c;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

// _NET_WM_PID of a window, or 0.
uint32_t windowPid(xcb_connection_t *c, xcb_window_t w, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        std::memcpy(&pid, xcb_get_property_value(r), 4);
    free(r);
    return pid;
}

bool viewable(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t *r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool yes =
        r && r->map_state == XCB_MAP_STATE_VIEWABLE && r->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    free(r);
    return yes;
}

// Times exec to the first viewable window that carries the child's _NET_WM_PID. Windows are learnt
// from CreateNotify on the root and on every frame the window manager makes; their state is re-read
// on every event and at least every millisecond, so a missed event costs at most that.
int cmdStart(int argc, char **argv)
{
    bool keep = false;
    const char *logPath = "/dev/null";
    double timeoutS = 20;
    int i = 0;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--keep"))
            keep = true;
        else if (!std::strcmp(argv[i], "--log") && i + 1 < argc)
            logPath = argv[++i];
        else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeoutS = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        } else
            return usage();
    }
    if (i >= argc)
        return usage();

    xcb_screen_t *screen = nullptr;
    xcb_connection_t *c = connectOrDie(&screen);
    const xcb_atom_t pidAtom = internAtom(c, "_NET_WM_PID");
    const uint32_t watch = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &watch);
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the mask is in place

    const int64_t t0 = nowNs(CLOCK_MONOTONIC);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        const int log = open(logPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
            close(log);
        }
        close(xcb_get_file_descriptor(c));  // else our connection would outlive us inside the program
        setsid();  // a kill of the probe's group leaves the program alone when asked to keep it
        execvp(argv[i], argv + i);
        std::perror("execvp");
        _exit(127);
    }

    std::vector<xcb_window_t> candidates;
    auto learn = [&](xcb_window_t w) {
        for (xcb_window_t k : candidates)
            if (k == w)
                return;
        candidates.push_back(w);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    };
    auto found = [&]() -> xcb_window_t {
        for (xcb_window_t w : candidates)
            if (viewable(c, w) && windowPid(c, w, pidAtom) == uint32_t(child))
                return w;
        return 0;
    };

    xcb_window_t window = 0;
    int64_t seen = 0;
    const int64_t deadline = t0 + int64_t(timeoutS * 1e9);
    while (!window) {
        const int64_t now = nowNs(CLOCK_MONOTONIC);
        if (now > deadline)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "kiro-bench-x: the program ended before its window appeared\n");
            return 1;
        }
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, 1);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            switch (e->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: learn(reinterpret_cast<xcb_create_notify_event_t *>(e)->window); break;
            case XCB_REPARENT_NOTIFY:
                learn(reinterpret_cast<xcb_reparent_notify_event_t *>(e)->window);
                break;
            default: break;
            }
            free(e);
        }
        window = found();
        if (window)
            seen = nowNs(CLOCK_MONOTONIC);
        if (xcb_connection_has_error(c))
            break;
    }
    if (!window) {
        std::fprintf(stderr, "kiro-bench-x: no viewable window within %.0f s\n", timeoutS);
        for (xcb_window_t w : candidates)
            std::fprintf(stderr, "  candidate 0x%x viewable=%d pid=%u\n", unsigned(w), int(viewable(c, w)),
                         windowPid(c, w, pidAtom));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("%.2f %u %d\n", double(seen - t0) / 1e6, unsigned(window), int(child));
    std::fflush(stdout);
    if (!keep) {
        kill(child, SIGTERM);
        int status = 0;
        for (int n = 0; n < 200 && waitpid(child, &status, WNOHANG) != child; ++n)
            usleep(10000);
        if (kill(child, 0) == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    xcb_disconnect(c);
    return 0;
}

// Returns once a window manager has framed a test window of ours. Its check property appears a
// moment before it manages windows, and a window mapped in between stays unmanaged or unmapped.
int cmdWmReady(double timeoutS)
{
    xcb_screen_t *screen = nullptr;
    xcb_connection_t *c = connectOrDie(&screen);
    const int64_t deadline = nowNs(CLOCK_MONOTONIC) + int64_t(timeoutS * 1e9);
    while (nowNs(CLOCK_MONOTONIC) < deadline) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 8, 8, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        xcb_map_window(c, w);
        xcb_flush(c);
        const int64_t tryUntil = nowNs(CLOCK_MONOTONIC) + 500000000;
        bool framed = false;
        while (!framed && nowNs(CLOCK_MONOTONIC) < tryUntil) {
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, 20);
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                framed = framed || (e->response_type & 0x7f) == XCB_REPARENT_NOTIFY;
                free(e);
            }
        }
        xcb_destroy_window(c, w);
        xcb_flush(c);
        if (framed) {
            xcb_disconnect(c);
            return 0;
        }
    }
    std::fprintf(stderr, "kiro-bench-x: no window manager framed a window within %.0f s\n", timeoutS);
    xcb_disconnect(c);
    return 1;
}

#ifdef KIRO_BENCH_XTEST
int cmdRelease(int button)
{
    xcb_screen_t *screen = nullptr;
    xcb_connection_t *c = connectOrDie(&screen);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // connected and idle
    const int64_t before = nowNs(CLOCK_BOOTTIME);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the server has sent it on
    const int64_t after = nowNs(CLOCK_BOOTTIME);
    std::printf("%lld %lld\n", (long long)before, (long long)after);
    xcb_disconnect(c);
    return 0;
}
#else
int cmdRelease(int)
{
    std::fprintf(stderr, "kiro-bench-x: built without xcb-xtest (install libxcb-xtest0-dev)\n");
    return 1;
}
#endif

#ifdef KIRO_BENCH_DAMAGE
// Raw rectangles: one event per drawing request that touches the window, never merged, so each
// event's arrival time is when that part of the face changed on the server.
int cmdDamage(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[0], nullptr, 0));
    const double seconds = std::atof(argv[1]);
    const char *watched = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--watch") && i + 1 < argc)
            watched = argv[++i];
        else
            return usage();
    }

    xcb_screen_t *screen = nullptr;
    xcb_connection_t *c = connectOrDie(&screen);
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "kiro-bench-x: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_void_cookie_t made =
        xcb_damage_create_checked(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    if (xcb_generic_error_t *err = xcb_request_check(c, made)) {
        std::fprintf(stderr, "kiro-bench-x: cannot watch window %u (error %d)\n", unsigned(window),
                     err->error_code);
        free(err);
        return 1;
    }
    const uint8_t notify = ext->first_event + XCB_DAMAGE_NOTIFY;

    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::printf("READY %lld %lld\n", (long long)nowNs(CLOCK_BOOTTIME), (long long)nowNs(CLOCK_REALTIME));
    std::fflush(stdout);

    long long lastSize = -1;
    auto checkFile = [&] {
        struct stat st {};
        const long long size = watched && stat(watched, &st) == 0 ? (long long)st.st_size : -1;
        if (watched && size != lastSize) {
            lastSize = size;
            std::printf("F %lld %lld %lld\n", (long long)nowNs(CLOCK_BOOTTIME),
                        (long long)nowNs(CLOCK_REALTIME), size);
        }
    };
    checkFile();

    const int64_t end = nowNs(CLOCK_MONOTONIC) + int64_t(seconds * 1e9);
    // A quarter millisecond between looks at the file; without one, sleep until an event comes.
    const timespec fileStep{0, 250000};
    while (nowNs(CLOCK_MONOTONIC) < end) {
        const int64_t left = end - nowNs(CLOCK_MONOTONIC);
        timespec wait{time_t(left / 1000000000), long(left % 1000000000)};
        if (watched && (wait.tv_sec > 0 || wait.tv_nsec > fileStep.tv_nsec))
            wait = fileStep;
        // Events xcb has already queued would not wake ppoll: take them first.
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            ppoll(&p, 1, &wait, nullptr);
            e = xcb_poll_for_event(c);
        }
        for (; e; e = xcb_poll_for_event(c)) {
            if (e->response_type == notify) {
                const int64_t boot = nowNs(CLOCK_BOOTTIME), real = nowNs(CLOCK_REALTIME);
                auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                std::printf("D %lld %lld %d %d %d %d\n", (long long)boot, (long long)real, d->area.x,
                            d->area.y, d->area.width, d->area.height);
            } else if (e->response_type == 0) {
                // The window went away: nothing more will come.
                free(e);
                std::fflush(stdout);
                return 0;
            }
            free(e);
        }
        checkFile();
        if (xcb_connection_has_error(c))
            break;
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}
#else
int cmdDamage(int, char **)
{
    std::fprintf(stderr, "kiro-bench-x: built without xcb-damage (install libxcb-damage0-dev)\n");
    return 1;
}
#endif

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string cmd = argv[1];
    if (cmd == "now") {
        std::printf("%lld %lld\n", (long long)nowNs(CLOCK_BOOTTIME), (long long)nowNs(CLOCK_REALTIME));
        return 0;
    }
    if (cmd == "release" && argc == 3)
        return cmdRelease(std::atoi(argv[2]));
    if (cmd == "wmready")
        return cmdWmReady(argc > 2 ? std::atof(argv[2]) : 10);
    if (cmd == "start")
        return cmdStart(argc - 2, argv + 2);
    if (cmd == "damage")
        return cmdDamage(argc - 2, argv + 2);
    return usage();
}
