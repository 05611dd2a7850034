// The floor for the Windows program's automatic pace: a plain Win32 program,
// with nothing of the lesson's, that waits for a one-second tick the way the
// layer's timer does (src/platform/win32/timer.cpp). A high-resolution
// waitable timer where there is one, set relative and 3 ms early (20 ms for an
// ordinary one); MsgWaitForMultipleObjectsEx on it beside the messages of a
// shown window of the lesson's size; the rest waited out on the performance
// counter with the processor kept; a message timer 30 ms behind as the
// backstop. As in an automatic run each tick is due one interval after the
// one before was handled: the tick stops the timers and sets them again.
//
//   bench-bare-timer [--intervals N] [--busy] [--yield] [--list]
//
// Error = (tick - previous tick handled) - interval, from the performance
// counter. --busy keeps a second thread spinning as bench-auto-pace's does;
// --yield waits out the last stretch with SwitchToThread instead, to compare.
//
// Prints one line: intervals=... median_abs_error_ms=... worst_abs_error_ms=...
// median_error_ms=... cpu_ms_per_interval=... (the waiting thread's processor
// time; --list first prints each interval's error).

#include "busy.h"
#include "harness.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr int64_t IntervalMs = 1000;
constexpr int64_t HighResolutionLeadUs = 3'000;
constexpr int64_t OrdinaryLeadUs = 20'000;
constexpr int64_t BackstopMs = 30;
constexpr UINT_PTR BackstopId = 1;

int64_t frequency = 1;

int64_t Now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

double Ms(int64_t ticks)
{
    return double(ticks) * 1000.0 / double(frequency);
}

double ThreadCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return NAN;
    const auto ticks = [](FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 10'000.0;
}

struct Pace {
    HWND window = nullptr;
    HANDLE timer = nullptr;
    int64_t leadTicks = 0;
    int64_t interval = 0;
    int64_t due = 0;
    int64_t handled = 0;
    bool yield = false;
    size_t wanted = 20;
    std::vector<double> errors;

    void arm()
    {
        const int64_t left = std::max<int64_t>(0, due - Now());
        LARGE_INTEGER dueTime;
        dueTime.QuadPart = -std::max<int64_t>(1, std::max<int64_t>(0, left - leadTicks) * 10'000'000 / frequency);
        SetWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, FALSE);
        const int64_t leftMs = (left * 1000 + frequency - 1) / frequency;
        SetTimer(window, BackstopId, UINT(std::max<int64_t>(USER_TIMER_MINIMUM, leftMs + BackstopMs)), nullptr);
    }

    // The next tick is due one interval from now.
    void restart()
    {
        due = Now() + interval;
        arm();
        handled = Now();
    }

    void woken()
    {
        if (errors.size() >= wanted)
            return;
        if (due - Now() > leadTicks) { // too early: wait again
            arm();
            return;
        }
        while (Now() < due) {
            if (yield)
                SwitchToThread();
            else
                YieldProcessor();
        }
        errors.push_back(Ms(Now() - handled) - double(IntervalMs));
        // As the lesson's handler does: the timer stopped, then started.
        CancelWaitableTimer(timer);
        KillTimer(window, BackstopId);
        if (errors.size() < wanted)
            restart();
        else
            PostQuitMessage(0);
    }
};

Pace pace;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == BackstopId) {
        pace.woken();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Arguments arguments(argc, argv);
    const bench::PaceOptions asked = bench::paceOptions(arguments, "--intervals", int(pace.wanted));
    pace.wanted = size_t(asked.count);
    pace.yield = arguments.flag("--yield");

    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency = f.QuadPart;
    pace.interval = IntervalMs * frequency / 1000;

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareTimer";
    if (!RegisterClassExW(&windowClass))
        return 1;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, 906, 541};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    pace.window = CreateWindowExW(0, L"BareTimer", L"bare timer", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                  nullptr);
    if (!pace.window)
        return 1;
    ShowWindow(pace.window, SW_SHOWNORMAL);
    UpdateWindow(pace.window);

    pace.leadTicks = HighResolutionLeadUs * frequency / 1'000'000;
    pace.timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!pace.timer) {
        pace.leadTicks = OrdinaryLeadUs * frequency / 1'000'000;
        pace.timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    if (!pace.timer)
        return 1;

    BusyCore spinner(asked.busy);

    const double cpuBefore = ThreadCpuMs();
    pace.restart();
    for (bool quit = false; !quit;) {
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &pace.timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            pace.woken();
        } else if (woken == WAIT_OBJECT_0 + 1) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                continue;
            if (message.message == WM_QUIT) {
                quit = true;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            return 1;
        }
    }
    const double cpu = ThreadCpuMs() - cpuBefore;
    spinner.stop();
    DestroyWindow(pace.window);

    bench::printPace(pace.errors, asked.list, {{"cpu_ms_per_interval", cpu / double(pace.errors.size()), 2}});
    return 0;
}
