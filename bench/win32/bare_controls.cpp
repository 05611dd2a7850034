// The floor under the Windows program's step work: the same system calls
// the lesson's screen and buttons make, made by a plain Win32 program with
// no layer around them. A multi-line EDIT of the screen's size, style and
// font has a line appended and its last line replaced (EM_SETSEL,
// EM_REPLACESEL, EM_SCROLLCARET) or all its text set (WM_SETTEXT); an
// owner-drawn BUTTON of a lesson button's size is disabled and enabled.
//
//   bench-bare-controls [--iterations N]
//
// Prints one line per operation, as bench-step-work does:
//   NAME us=MEDIAN repaint_us=MEDIAN
// the call alone, and the call with the messages handled after it (the
// repaint). Medians of N runs (100 unless given), each after the window has
// handled everything pending. It has the lesson's manifest, so its controls
// are the common controls' version 6, with the desktop's visual styles.

#include "bare.h"
#include "harness.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

HWND button = nullptr;
HWND screen = nullptr;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        // A face and a caption, as little as an owner-drawn button can draw.
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        RECT r = item.rcItem;
        DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(item.itemState & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        DrawTextW(item.hDC, L"Next", 4, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 251, 240));
        SetDCBrushColor(reinterpret_cast<HDC>(wParam), RGB(255, 251, 240));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The call alone, and the call with the messages handled after it.
template <class Prepare, class Operation>
void measure(const char *name, int iterations, Prepare prepare, Operation operation)
{
    std::vector<double> call, repaint;
    for (int i = 0; i < iterations; ++i) {
        const bench::Lap lap = bench::timeOnce(bench::Settle, prepare, operation);
        call.push_back(lap.callUs);
        repaint.push_back(lap.repaintUs);
    }
    bench::printLine(name, {{"us", bench::median(call)}, {"repaint_us", bench::median(repaint)}});
}

void setText(const wchar_t *text)
{
    SetWindowTextW(screen, text);
    const LPARAM end = GetWindowTextLengthW(screen);
    SendMessageW(screen, EM_SETSEL, WPARAM(end), end);
    SendMessageW(screen, EM_SCROLLCARET, 0, 0);
}

// What the screen does to add a line or change its last one: the end of the
// text replaced, the caret put at the end and shown.
void replaceEnd(int start, const wchar_t *text)
{
    SendMessageW(screen, EM_SETSEL, WPARAM(start), LPARAM(-1));
    SendMessageW(screen, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    const LPARAM end = GetWindowTextLengthW(screen);
    SendMessageW(screen, EM_SETSEL, WPARAM(end), end);
    SendMessageW(screen, EM_SCROLLCARET, 0, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    const int iterations = bench::Arguments(argc, argv).number("--iterations", 100);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND window = bench::MakeWindow(L"BareControls", L"bare controls", windowProc);
    if (!window)
        return 1;
    // The lesson's screen: 391 x 266 at the right, Courier New 27 px bold
    // with Cyrillic, read-only, wrapping, a vertical scroll bar.
    screen = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL |
                                 ES_READONLY,
                             488, 248, 391, 230, window, nullptr, instance, nullptr);
    button = CreateWindowExW(0, L"BUTTON", L"Next", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 81, 500, 75,
                             40, window, nullptr, instance, nullptr);
    if (!screen || !button)
        return 1;
    const HFONT font = CreateFontW(-27, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    SendMessageW(screen, WM_SETFONT, WPARAM(font), FALSE);
    SendMessageW(screen, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    bench::Settle();

    const std::wstring prompt = L"Введите x: ";
    measure("button-enable", iterations, [&] { EnableWindow(button, FALSE); }, [&] { EnableWindow(button, TRUE); });
    measure("button-disable", iterations, [&] { EnableWindow(button, TRUE); }, [&] { EnableWindow(button, FALSE); });
    measure("memo-set", iterations, [] { setText(L""); },
            [&] { setText((prompt + L"42\r\nДвузначное число\r\nПрограмма закончена...").c_str()); });
    measure("memo-clear", iterations, [&] { setText((prompt + L"42\r\nДвузначное число").c_str()); },
            [] { setText(L""); });
    measure("memo-add", iterations, [&] { setText((prompt + L"42").c_str()); },
            [&] { replaceEnd(GetWindowTextLengthW(screen), L"\r\nДвузначное число"); });
    measure("memo-last", iterations, [&] { setText(prompt.c_str()); }, [&] { replaceEnd(0, (prompt + L"42").c_str()); });

    DestroyWindow(window);
    DeleteObject(font);
    return 0;
}
