// The floor under the lesson's start-up: a plain Win32 program with the
// native controls the lesson window has, where it has them, and nothing of
// the lesson's own layer. A themed tab control with its two pages, nine
// panels as plain windows of a class of their own that draw their labels'
// text themselves (the lesson's labels have no windows either), the memory
// cell's sunken edge, five push buttons, and the two multi-line EDITs: the
// screen (cream, vertical scroll bar) and the listing on the hidden page
// (both scroll bars). Every text in the lesson's faces and sizes. What it
// leaves out: the buttons' pictures, the pages' themed backdrop (the pages
// and panels are filled with one colour), accessibility and the lesson's
// logic.
//
// Measured by the same drivers as the lesson: the first-frame one from
// outside, and with --parts, like bench-bare-window, where its start-up
// went from inside: process, window (everything made), paint (shown, until
// it has painted), total; in ms. The window then closes at once.

#include "bare.h"

#include <commctrl.h>
#include <windows.h>

#include <cwchar>
#include <initializer_list>
#include <string>
#include <tuple>

namespace {

const HINSTANCE Instance = GetModuleHandleW(nullptr);

// The colours the first-frame driver looks for, and the rest.
constexpr COLORREF Page = RGB(255, 255, 255);
constexpr COLORREF Backdrop = RGB(245, 245, 245);
constexpr COLORREF Screen = RGB(255, 251, 240);
constexpr COLORREF Cell = RGB(255, 255, 255);
constexpr COLORREF Number = RGB(224, 224, 224);
constexpr COLORREF Caption = RGB(192, 192, 192);
constexpr COLORREF Maroon = RGB(128, 0, 0);

int CALLBACK NoteFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

// The first of `faces` installed with Cyrillic, as the lesson picks its
// stand-ins; else the first, for the desktop's own substitution.
const wchar_t *Installed(std::initializer_list<const wchar_t *> faces)
{
    const HDC screen = GetDC(nullptr);
    const wchar_t *chosen = *faces.begin();
    for (const wchar_t *face : faces) {
        LOGFONTW query{};
        query.lfCharSet = RUSSIAN_CHARSET;
        wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
        bool found = false;
        EnumFontFamiliesExW(screen, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
        if (found) {
            chosen = face;
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return chosen;
}

HFONT Font(const wchar_t *face, int height, bool bold, BYTE charset = DEFAULT_CHARSET)
{
    LOGFONTW description{};
    description.lfHeight = -height;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = charset;
    wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&description);
}

struct Fonts {
    HFONT control, caption, row, name, cell, screen, listing;
};
Fonts fonts{};

const wchar_t *const Listing[] = {
    L"program lab;",
    L"var x: integer;",
    L"begin",
    L"  write('Введите x: ');",
    L"  readln(x);",
    L"  if (x >= 10) and (x < 100) then",
    L"    writeln('Двузначное число')",
    L"  else ",
    L"    writeln('Не двузначное число');    ",
    L"end.",
};

// What each panel draws: its fill and its labels.
enum class Kind { Backdrop, Spacer, Numbers, Rows, Memory, ScreenBox, Cell, Bar, Task };

void Text(HDC dc, HFONT font, COLORREF colour, const wchar_t *text, RECT r, UINT format)
{
    SelectObject(dc, font);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &r, format | DT_NOPREFIX);
}

void PaintPanel(HWND window, HDC dc)
{
    const auto kind = Kind(GetWindowLongPtrW(window, GWLP_USERDATA));
    RECT client;
    GetClientRect(window, &client);
    const bool white = kind == Kind::Numbers || kind == Kind::Rows || kind == Kind::Spacer;
    SetDCBrushColor(dc, kind == Kind::Cell ? Cell : white ? Page : Backdrop);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    const int saved = SaveDC(dc);
    switch (kind) {
    case Kind::Numbers:
    case Kind::Rows: {
        TEXTMETRICW metrics{};
        SelectObject(dc, fonts.row);
        GetTextMetricsW(dc, &metrics);
        for (int i = 0; i < 10; ++i) {
            const int pitch = metrics.tmHeight + metrics.tmExternalLeading;
            RECT r{client.left, i * pitch, client.right, (i + 1) * pitch};
            wchar_t number[4];
            std::swprintf(number, 4, L"%d", i + 1);
            if (kind == Kind::Numbers)
                Text(dc, fonts.row, Number, number, r, DT_RIGHT | DT_SINGLELINE);
            else
                Text(dc, fonts.row, RGB(0, 0, 0), Listing[i], r, DT_LEFT | DT_SINGLELINE);
        }
        break;
    }
    case Kind::Memory:
        Text(dc, fonts.caption, Caption, L"Память:", {3, 1, client.right - 1, 24}, DT_LEFT | DT_SINGLELINE);
        Text(dc, fonts.name, RGB(0, 0, 0), L"X:", {147, 37, 172, 66}, DT_LEFT | DT_SINGLELINE);
        break;
    case Kind::ScreenBox:
        Text(dc, fonts.caption, Caption, L"Экран:", {3, 1, client.right - 1, 24}, DT_LEFT | DT_SINGLELINE);
        break;
    case Kind::Cell: {
        RECT edge = client;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        Text(dc, fonts.cell, Maroon, L"?!", client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    }
    case Kind::Bar:
        Text(dc, fonts.control, RGB(0, 0, 0), L"if-lesson, урок информатики", {715, 25, 895, 38},
             DT_RIGHT | DT_SINGLELINE);
        break;
    case Kind::Task:
        Text(dc, fonts.control, RGB(0, 0, 0), L"Задание: определить является ли число двузначным.", client,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    case Kind::Backdrop:
    case Kind::Spacer:
        break;
    }
    RestoreDC(dc, saved);
}

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (const HDC dc = BeginPaint(window, &ps)) {
            PaintPanel(window, dc);
            EndPaint(window, &ps);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        // The screen's cream, read-only as it is.
        SetBkColor(reinterpret_cast<HDC>(wParam), Screen);
        SetDCBrushColor(reinterpret_cast<HDC>(wParam), Screen);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND Panel(HWND parent, Kind kind, int left, int top, int width, int height)
{
    HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, L"BarePanel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN |
                                 WS_CLIPSIBLINGS, left, top, width, height, parent, nullptr, Instance, nullptr);
    SetWindowLongPtrW(panel, GWLP_USERDATA, LONG_PTR(kind));
    return panel;
}

HWND Control(HWND parent, const wchar_t *className, const wchar_t *text, DWORD style, DWORD exStyle, int left,
             int top, int width, int height, HFONT font)
{
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | style, left, top, width, height, parent,
                                   nullptr, Instance, nullptr);
    SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
    return control;
}

// The lesson's windows, in its places (its client's pixels at scale 1).
void Build(HWND form)
{
    const wchar_t *dialog = Installed({L"Tahoma"});
    const wchar_t *mono = Installed({L"Courier New", L"Liberation Mono", L"Cousine", L"Nimbus Mono PS",
                                     L"DejaVu Sans Mono"});
    fonts = {Font(dialog, 11, false), Font(dialog, 19, false), Font(dialog, 24, true), Font(dialog, 24, true),
             Font(dialog, 40, true),  Font(mono, 27, true, RUSSIAN_CHARSET), Font(dialog, 24, false)};

    HWND tabs = Control(form, WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                        TCS_FOCUSONBUTTONDOWN, WS_EX_CONTROLPARENT, 0, 0, bench::ClientWidth, bench::ClientHeight,
                        fonts.control);
    for (const wchar_t *caption : {L"Демонстрация", L"Скопировать текст программы"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t *>(caption);
        SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)), LPARAM(&item));
    }
    RECT area{};
    GetClientRect(tabs, &area);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, LPARAM(&area));
    const int width = area.right - area.left, height = area.bottom - area.top;

    HWND page = Panel(tabs, Kind::Backdrop, area.left, area.top, width, height);
    Panel(page, Kind::Task, 0, 0, width, 27);
    HWND bar = Panel(page, Kind::Bar, 0, height - 42, width, 42);
    int left = 0;
    for (const auto &[caption, w, enabled] : {std::tuple{L"Start", 81, true}, std::tuple{L"Next", 75, false},
                                              std::tuple{L"Stop", 75, false}, std::tuple{L"Auto", 81, true},
                                              std::tuple{L"Pause", 81, false}}) {
        HWND button = Control(bar, L"BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, left, 1, w, 40,
                              fonts.control);
        EnableWindow(button, enabled);
        left += w + (left == 156 ? 18 : 0);
    }
    HWND code = Panel(page, Kind::Backdrop, 0, 27, 481, height - 69);
    Panel(code, Kind::Numbers, 1, 1, 30, height - 71);
    Panel(code, Kind::Spacer, 31, 1, 15, height - 71);
    Panel(code, Kind::Rows, 46, 1, 434, height - 71);
    HWND memory = Panel(page, Kind::Memory, 481, 27, width - 481, height - 69);
    Panel(memory, Kind::Cell, 142, 71, 134, 81);
    HWND screenBox = Panel(memory, Kind::ScreenBox, 1, height - 69 - 267, width - 483, 266);
    Control(screenBox, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS | ES_MULTILINE |
            ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY, WS_EX_CLIENTEDGE, 0, 25, width - 483, 241, fonts.screen);

    HWND listingPage = Panel(tabs, Kind::Backdrop, area.left, area.top, width, height);
    ShowWindow(listingPage, SW_HIDE);
    std::wstring listing;
    for (const wchar_t *line : Listing)
        listing += std::wstring(listing.empty() ? L"" : L"\r\n") + line;
    Control(listingPage, L"EDIT", listing.c_str(), WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
            WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_READONLY,
            WS_EX_CLIENTEDGE, 0, 0, width, height, fonts.listing);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int show)
{
    const double process = bench::SinceCreation();
    const bool parts = bench::WantsParts(commandLine);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof panelClass;
    panelClass.lpfnWndProc = panelProc;
    panelClass.hInstance = Instance;
    panelClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    panelClass.lpszClassName = L"BarePanel";
    if (!RegisterClassExW(&panelClass))
        return 1;

    HWND window = bench::MakeWindow(L"SameControls", L"same controls", bench::QuitOnDestroy);
    if (!window)
        return 1;
    Build(window);
    if (bench::ShowReportingParts(window, show, process, parts))
        return 0;

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
