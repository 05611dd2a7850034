// The yardstick for the Windows program's start-up: a plain Win32 window of
// the lesson's size and frame (906 x 541 client, caption and close box,
// dialog frame) showing one line of text, and nothing else: no common
// controls, no manifest, no pictures. What drawing any text at all costs (a
// font of the desktop's, one line of glyphs) is part of it, as it is of the
// lesson.
//
// With --parts it also prints where its start-up went, as
// bench-startup-parts does for the lesson: process (its creation to
// WinMain), window (the window and its label made), paint (shown, until it
// has painted), total; in ms. The window then closes at once.

#include "bare.h"

#include <windows.h>

namespace {

HFONT labelFont = nullptr;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        HWND label = CreateWindowExW(0, L"STATIC", L"Условный оператор", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10,
                                     300, 24, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(label, WM_SETFONT, WPARAM(labelFont), FALSE);
        return 0;
    }
    default:
        return bench::QuitOnDestroy(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int show)
{
    const double process = bench::SinceCreation();
    const bool parts = bench::WantsParts(commandLine);
    // The desktop's font for messages, as a plain program's label has it.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        labelFont = CreateFontIndirectW(&metrics.lfMessageFont);

    HWND window = bench::MakeWindow(L"BareWindow", L"bare window", windowProc);
    if (!window)
        return 1;
    if (bench::ShowReportingParts(window, show, process, parts))
        return 0;

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (labelFont)
        DeleteObject(labelFont);
    return int(message.wParam);
}
