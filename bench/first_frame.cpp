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

#include "harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

struct Options {
    int width = 906, height = 541, settleMs = 300, timeoutMs = 30000;
    std::vector<Probe> probes;
    char **command = nullptr;
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench-first-frame: %s\n", what);
    std::exit(2);
}

Options parse(int argc, char *argv[])
{
    bench::Arguments arguments(argc, argv);
    Options options;
    if (const char *size = arguments.text("--size"))
        if (std::sscanf(size, "%dx%d", &options.width, &options.height) != 2)
            fail("--size takes WxH");
    options.settleMs = arguments.number("--settle", options.settleMs, 0);
    options.timeoutMs = arguments.number("--timeout", options.timeoutMs, 0);
    for (const char *value : arguments.texts("--pixel")) {
        Probe probe;
        if (std::sscanf(value, "%d,%d=%lx", &probe.x, &probe.y, &probe.rgb) != 3)
            fail("--pixel takes X,Y=RRGGBB");
        options.probes.push_back(probe);
    }
    if (!arguments.allKnown())
        fail("unknown option, or one that lacks its value");
    options.command = arguments.rest();
    if (!options.command[0] || options.probes.empty())
        fail("usage: bench-first-frame [--size WxH] [--settle MS] [--timeout MS] --pixel X,Y=RRGGBB ... -- "
             "PROGRAM [ARGUMENTS]");
    return options;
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

// The program started, its output dropped (it is not part of the figure),
// in a process group of its own so that a wrapper (strace, perf) and what it
// runs end together; `started` is the clock read right before.
pid_t spawn(char **command, double &started)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    started = bench::nowMs();
    if (posix_spawnp(&pid, command[0], &files, &attributes, command, environ) != 0)
        fail("cannot start the program");
    return pid;
}

// Ends the program's group with `signal`, SIGKILL if it is still there a few
// seconds later; its processor time, user and system, in ms.
double end(pid_t pid, int signal)
{
    rusage usage{};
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
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

[[noreturn]] void giveUp(pid_t pid, const char *why)
{
    end(pid, SIGKILL);
    fail(why);
}

// The first top-level window of the expected size that is mapped.
Window watchTheMap(Display *display, const Options &options, pid_t pid, double started)
{
    const Window root = DefaultRootWindow(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width == options.width
                && attributes.height == options.height)
                return event.xmap.window;
        }
        if (bench::nowMs() - started > options.timeoutMs)
            giveUp(pid, "no window of the expected size was mapped in time");
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            fail("the program ended before it showed a window");
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
}

// Reads the pixels back until all of them show their colours: the frame is
// then on the screen.
void pollThePixels(Display *display, Window window, const Options &options, pid_t pid, double started)
{
    for (;;) {
        bool all = true;
        for (const Probe &probe : options.probes)
            if (!(all = shows(display, window, probe)))
                break;
        if (all)
            return;
        if (bench::nowMs() - started > options.timeoutMs)
            giveUp(pid, "the window did not show the expected pixels in time");
        usleep(PollMs * 1000);
    }
}

struct Memory {
    long hwm, rss, anon, file, shmem;
};

Memory readTheMemory(pid_t pid)
{
    return {statusField(pid, "VmHWM"), statusField(pid, "VmRSS"), statusField(pid, "RssAnon"),
            statusField(pid, "RssFile"), statusField(pid, "RssShmem")};
}

} // namespace

int main(int argc, char *argv[])
{
    const Options options = parse(argc, argv);

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    double started = 0;
    const pid_t pid = spawn(options.command, started);
    const Window window = watchTheMap(display, options, pid, started);
    const double mapped = bench::nowMs();
    pollThePixels(display, window, options, pid, started);
    const double painted = bench::nowMs();
    usleep(useconds_t(options.settleMs) * 1000);
    const Memory memory = readTheMemory(pid);
    const double cpu = end(pid, SIGTERM);
    XCloseDisplay(display);

    bench::printLine("", {{"mapped_ms", mapped - started},
                          {"first_frame_ms", painted - started},
                          {"cpu_ms", cpu},
                          {"vmhwm_kb", double(memory.hwm), 0},
                          {"vmrss_kb", double(memory.rss), 0},
                          {"rssanon_kb", double(memory.anon), 0},
                          {"rssfile_kb", double(memory.file), 0},
                          {"rssshmem_kb", double(memory.shmem), 0}});
    return 0;
}
