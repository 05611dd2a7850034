#pragma once

// What the Windows benchmarks share, plain Win32 only, so the bare
// yardsticks can use it too: the process's age, the message queue emptied,
// and a top-level window of the lesson's size and frame.

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace bench {

// How long ago this process was made, in milliseconds.
inline double SinceCreation()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(now) - ticks(created)) / 1e4;
}

// Messages until none is left: what was shown or changed has painted.
inline void Settle()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The procedure of a window that ends the program when it closes.
inline LRESULT CALLBACK QuitOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Asked, on WinMain's command line, to report where the start-up went.
inline bool WantsParts(const char *commandLine)
{
    return commandLine && std::strstr(commandLine, "--parts");
}

// Shows `window`, made `process` ms after the process was. With `parts`
// it also paints and prints where the start-up went, in ms: process (to
// main), window (everything made), paint (shown, until it has painted),
// total; true then, and the program has nothing more to do.
inline bool ShowReportingParts(HWND window, int show, double process, bool parts)
{
    const double made = SinceCreation();
    ShowWindow(window, show);
    UpdateWindow(window);
    if (!parts)
        return false;
    Settle();
    const double painted = SinceCreation();
    std::printf("process=%.1f window=%.1f paint=%.1f total=%.1f\n", process, made - process, painted - made, painted);
    std::fflush(stdout);
    return true;
}

// The lesson's client size and frame: caption and close box, dialog frame.
inline constexpr int ClientWidth = 906;
inline constexpr int ClientHeight = 541;
inline constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// A window of a class of its own with `procedure`, in the middle of the
// screen, not yet shown; null if it could not be made.
inline HWND MakeWindow(const wchar_t *className, const wchar_t *caption, WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass))
        return nullptr;
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, Style, FALSE, ExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    return CreateWindowExW(ExStyle, className, caption, Style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr, instance,
                           nullptr);
}

} // namespace bench
