// Start-up of a windowed program as the class sees it: the time from starting
// the program until its first frame is on the screen, and the program's peak
// resident memory by then.
//
//   bench-first-frame [--size WxH] [--settle MS] [--timeout MS]
//                     --pixel X,Y=RRGGBB [--pixel ...] -- PROGRAM [ARGUMENTS]
//
// How "first frame on the screen" is told from outside, with no help from the
// program:
//  - The monotonic clock is read right before posix_spawn.
//  - The X server reports every top-level window that is mapped
//    (SubstructureNotify on the root window: with no window manager running,
//    top-level windows are the root's own children). The first one mapped with
//    the expected size is the program's window.
//  - Mapped is not painted. A window's content is whatever its program has put
//    there; until then the server shows the black root through it. So from the
//    moment of the map the pixels given with --pixel are read back from the
//    server (XGetImage, 1 x 1 each) every PollMs until all of them show their
//    expected colours: the program's frame is then in the server's
//    framebuffer. Choose pixels that only the finished frame has (the window
//    background of an empty window; for the lesson, its white code panel and
//    its pale yellow memory cell). The toolkit sends each frame as one image,
//    so a few pixels stand for all of it.
//  - The figure is quantised to the poll interval.
// Then, after --settle milliseconds more (the program idles by then), VmHWM
// (peak resident set), VmRSS and its parts, RssAnon (heap, stacks), RssFile
// (mapped code, data and font files) and RssShmem (the window's image shared
// with the X server), are read from /proc/PID/status
// and the program is ended with SIGTERM (its whole process group, SIGKILL if it lingers).
// cpu_ms is the processor time the program used in all (user + system, from
// wait4): start-up and the idle settle, so little more than start-up; it is
// less sensitive than the wall-clock figures to other work on the machine.
//
// Prints one line: mapped_ms=... first_frame_ms=... cpu_ms=... vmhwm_kb=... vmrss_kb=...
// rssanon_kb=... rssfile_kb=... rssshmem_kb=...

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int PollMs = 2;

struct Probe {
    int x = 0, y = 0;
    unsigned long rgb = 0;
};

// The monotonic clock (CLOCK_MONOTONIC on Linux), in milliseconds.
double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench-first-frame: %s\n", what);
    std::exit(2);
}

// A window that is not viewable (yet, or any more) makes XGetImage fail;
// that only means "not painted".
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

unsigned long channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    const unsigned long value = (pixel >> shift) & mask;
    return mask == 0xff ? value : value * 255 / mask;
}

bool shows(Display *display, Window window, const Probe &probe)
{
    XImage *image = XGetImage(display, window, probe.x, probe.y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const unsigned long rgb = channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8
                              | channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return rgb == probe.rgb;
}

long statusField(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    int width = 906, height = 541, settleMs = 300, timeoutMs = 30000;
    std::vector<Probe> probes;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--")
            break;
        if (first + 1 >= argc)
            fail("an option lacks its value");
        const char *value = argv[++first];
        if (arg == "--size") {
            if (std::sscanf(value, "%dx%d", &width, &height) != 2)
                fail("--size takes WxH");
        } else if (arg == "--settle") {
            settleMs = std::atoi(value);
        } else if (arg == "--timeout") {
            timeoutMs = std::atoi(value);
        } else if (arg == "--pixel") {
            Probe probe;
            if (std::sscanf(value, "%d,%d=%lx", &probe.x, &probe.y, &probe.rgb) != 3)
                fail("--pixel takes X,Y=RRGGBB");
            probes.push_back(probe);
        } else {
            fail("unknown option");
        }
    }
    if (first + 1 >= argc || probes.empty())
        fail("usage: bench-first-frame [--size WxH] [--settle MS] [--timeout MS] --pixel X,Y=RRGGBB ... -- "
             "PROGRAM [ARGUMENTS]");
    char **command = argv + first + 1;

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // Program output is not part of the figure.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The program gets a process group of its own, so that a wrapper (strace,
    // perf) and what it runs end together.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = 0;
    const double started = nowMs();
    if (posix_spawnp(&pid, command[0], &files, &attributes, command, environ) != 0)
        fail("cannot start the program");

    // SIGTERM to the group; SIGKILL if it is still there a few seconds later.
    rusage usage{};
    auto end = [&](int signal) {
        kill(-pid, signal);
        bool ended = false;
        for (int waited = 0; !ended && waited < 3000; waited += 10) {
            ended = wait4(pid, nullptr, WNOHANG, &usage) == pid;
            if (!ended)
                usleep(10000);
        }
        kill(-pid, SIGKILL);
        if (!ended)
            wait4(pid, nullptr, 0, &usage);
    };
    auto giveUp = [&](const char *why) {
        end(SIGKILL);
        fail(why);
    };

    // Wait for the program's window to be mapped.
    Window window = 0;
    double mapped = 0;
    while (!window) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width == width
                && attributes.height == height) {
                window = event.xmap.window;
                mapped = nowMs();
                break;
            }
        }
        if (window)
            break;
        if (nowMs() - started > timeoutMs)
            giveUp("no window of the expected size was mapped in time");
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            fail("the program ended before it showed a window");
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }

    // Wait for its frame to reach the screen.
    double painted = 0;
    for (;;) {
        bool all = true;
        for (const Probe &probe : probes)
            if (!(all = shows(display, window, probe)))
                break;
        if (all) {
            painted = nowMs();
            break;
        }
        if (nowMs() - started > timeoutMs)
            giveUp("the window did not show the expected pixels in time");
        usleep(PollMs * 1000);
    }

    usleep(useconds_t(settleMs) * 1000);
    const long hwm = statusField(pid, "VmHWM");
    const long rss = statusField(pid, "VmRSS");
    const long anon = statusField(pid, "RssAnon");
    const long file = statusField(pid, "RssFile");
    const long shmem = statusField(pid, "RssShmem");
    end(SIGTERM);
    XCloseDisplay(display);

    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    std::printf("mapped_ms=%.1f first_frame_ms=%.1f cpu_ms=%.1f vmhwm_kb=%ld vmrss_kb=%ld rssanon_kb=%ld rssfile_kb=%ld"
                " rssshmem_kb=%ld\n",
                mapped - started, painted - started, ms(usage.ru_utime) + ms(usage.ru_stime), hwm, rss, anon, file, shmem);
    return 0;
}
