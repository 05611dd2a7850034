// wininspect: reads the windows of a running program from beside it, in the
// same Windows session (under Wine: the same prefix). The Windows tests use it
// to see what a person sees without reading pixels: which windows are there,
// where each control stands, its class, state and text.
//
// Every line is one record, fields separated by tabs; texts are UTF-8 with
// backslash, tab, carriage return and line feed written as \\ \t \r \n.
// Handles are hexadecimal (0x0 for none), rectangles are left, top, width,
// height. Exit status: 0 done, 1 nothing found (or timed out), 2 bad usage.
//
//   wininspect tree CAPTION | tree --pid PID
//       The top-level window with that caption (all top-levels of process PID)
//       and every window inside it, parents before their children:
//       hwnd parent class left top width height style exstyle enabled
//       visible owner id text. The rectangle is in the client coordinates of
//       the top-level the window belongs to; the top-level's own line gives
//       its frame in those coordinates.
//   wininspect client CAPTION
//       The client area in screen coordinates: left top width height.
//   wininspect top
//       Every top-level window: hwnd pid class left top width height (screen)
//       enabled visible owner owner-caption caption.
//   wininspect focus CAPTION
//       The window with the keyboard focus and the active window in the thread
//       of that top-level: focus-hwnd focus-class focus-text active-hwnd.
//   wininspect wait CAPTION [MILLISECONDS] | gone CAPTION [MILLISECONDS]
//       Waits (10 s unless given) until a visible top-level with that caption
//       is there, and prints its handle; or until none is.
//   wininspect close CAPTION
//       Asks that top-level to close, as its close box does (WM_CLOSE).
//   wininspect clipboard
//       The clipboard's Unicode text, exactly as stored (no escapes, no line
//       feed added).

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), out.data(), n, nullptr, nullptr);
    return out;
}

// Bytes as they are: the console's code page must not touch the UTF-8.
void write(const std::string& bytes) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        if (!WriteFile(out, bytes.data() + done, (DWORD)(bytes.size() - done), &written, nullptr) || written == 0)
            return;
        done += written;
    }
}

void fail(const wchar_t* message) {
    std::string line = "wininspect: " + utf8(message) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), (DWORD)line.size(), &written, nullptr);
}

std::wstring escaped(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\t': out += L"\\t"; break;
        case L'\r': out += L"\\r"; break;
        case L'\n': out += L"\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::wstring handle(HWND w) {
    wchar_t buffer[32];
    swprintf(buffer, 32, L"0x%llx", (unsigned long long)(ULONG_PTR)w);
    return buffer;
}

std::wstring number(long long n) { return std::to_wstring(n); }

std::wstring hex32(DWORD n) {
    wchar_t buffer[16];
    swprintf(buffer, 16, L"0x%08lx", (unsigned long)n);
    return buffer;
}

std::wstring class_of(HWND w) {
    wchar_t buffer[256];
    int n = GetClassNameW(w, buffer, 256);
    return std::wstring(buffer, n > 0 ? n : 0);
}

// WM_GETTEXT through a timeout, so that a hung program does not hang the test.
std::wstring text_of(HWND w) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    std::vector<wchar_t> buffer(length + 2);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXT, buffer.size(), (LPARAM)buffer.data(), SMTO_ABORTIFHUNG, 2000, &copied))
        return {};
    if (copied > length + 1) copied = length + 1;
    return std::wstring(buffer.data(), wcsnlen(buffer.data(), copied));
}

std::wstring caption_of(HWND w) {
    int length = GetWindowTextLengthW(w);
    std::vector<wchar_t> buffer(length + 2);
    int n = GetWindowTextW(w, buffer.data(), (int)buffer.size());
    return std::wstring(buffer.data(), n > 0 ? n : 0);
}

std::wstring rect_fields(const RECT& r) {
    return number(r.left) + L"\t" + number(r.top) + L"\t" + number(r.right - r.left) + L"\t" +
           number(r.bottom - r.top);
}

void line(const std::vector<std::wstring>& fields) {
    std::wstring out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += L'\t';
        out += fields[i];
    }
    out += L'\n';
    write(utf8(out));
}

std::vector<HWND> top_levels() {
    std::vector<HWND> all;
    EnumWindows([](HWND w, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
    }, (LPARAM)&all);
    return all;
}

// The first top-level with exactly this caption, a visible one before a hidden one.
HWND find_top(const std::wstring& caption) {
    HWND hidden = nullptr;
    for (HWND w : top_levels()) {
        if (caption_of(w) != caption) continue;
        if (IsWindowVisible(w)) return w;
        if (!hidden) hidden = w;
    }
    return hidden;
}

HWND find_top_or_say(const std::wstring& caption) {
    HWND top = find_top(caption);
    if (!top) fail((L"no top-level window titled \"" + caption + L"\"").c_str());
    return top;
}

std::vector<HWND> children_of(HWND parent) {
    struct Walk {
        HWND parent;
        std::vector<HWND> found;
    } walk{parent, {}};
    // EnumChildWindows goes through all descendants; only direct children are
    // kept, so that the tree is written parents first, siblings in Z order.
    EnumChildWindows(parent, [](HWND w, LPARAM p) -> BOOL {
        auto* walk = reinterpret_cast<Walk*>(p);
        if (GetAncestor(w, GA_PARENT) == walk->parent) walk->found.push_back(w);
        return TRUE;
    }, (LPARAM)&walk);
    return walk.found;
}

void print_window(HWND w, HWND top) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    HWND parent = w == top ? nullptr : GetAncestor(w, GA_PARENT);
    line({handle(w), handle(parent), escaped(class_of(w)), rect_fields(r),
          hex32((DWORD)GetWindowLongPtrW(w, GWL_STYLE)), hex32((DWORD)GetWindowLongPtrW(w, GWL_EXSTYLE)),
          IsWindowEnabled(w) ? L"1" : L"0", IsWindowVisible(w) ? L"1" : L"0", handle(GetWindow(w, GW_OWNER)),
          number(w == top ? 0 : GetDlgCtrlID(w)), escaped(w == top ? caption_of(w) : text_of(w))});
}

void print_tree(HWND w, HWND top) {
    print_window(w, top);
    for (HWND child : children_of(w)) print_tree(child, top);
}

int tree(const std::wstring& caption) {
    HWND top = find_top_or_say(caption);
    if (!top) return 1;
    print_tree(top, top);
    return 0;
}

int tree_of_process(DWORD pid) {
    bool found = false;
    for (HWND w : top_levels()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != pid) continue;
        found = true;
        print_tree(w, w);
    }
    if (!found) fail(L"that process has no top-level window");
    return found ? 0 : 1;
}

int client(const std::wstring& caption) {
    HWND top = find_top_or_say(caption);
    if (!top) return 1;
    RECT r{};
    GetClientRect(top, &r);
    MapWindowPoints(top, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    line({rect_fields(r)});
    return 0;
}

int list_top() {
    for (HWND w : top_levels()) {
        RECT r{};
        GetWindowRect(w, &r);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        HWND owner = GetWindow(w, GW_OWNER);
        line({handle(w), number(pid), escaped(class_of(w)), rect_fields(r), IsWindowEnabled(w) ? L"1" : L"0",
              IsWindowVisible(w) ? L"1" : L"0", handle(owner), escaped(owner ? caption_of(owner) : L""),
              escaped(caption_of(w))});
    }
    return 0;
}

int focus(const std::wstring& caption) {
    HWND top = find_top_or_say(caption);
    if (!top) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) {
        fail(L"cannot read that window's thread");
        return 1;
    }
    HWND f = info.hwndFocus;
    line({handle(f), f ? escaped(class_of(f)) : L"", f ? escaped(text_of(f)) : L"", handle(info.hwndActive)});
    return 0;
}

// Polls every 50 ms: a window that appears is seen before it has painted, but
// after it has been shown.
int wait_for(const std::wstring& caption, DWORD ms, bool present) {
    ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
        HWND w = find_top(caption);
        bool there = w && IsWindowVisible(w);
        if (there == present) {
            if (present) line({handle(w)});
            return 0;
        }
        if (GetTickCount64() >= deadline) {
            fail((L"timed out waiting for \"" + caption + (present ? L"\" to appear" : L"\" to go")).c_str());
            return 1;
        }
        Sleep(50);
    }
}

int close(const std::wstring& caption) {
    HWND top = find_top_or_say(caption);
    if (!top) return 1;
    return PostMessageW(top, WM_CLOSE, 0, 0) ? 0 : 1;
}

int clipboard() {
    // Another program may hold the clipboard for a moment.
    bool open = false;
    for (int i = 0; i < 40 && !(open = OpenClipboard(nullptr)); ++i) Sleep(50);
    if (!open) {
        fail(L"cannot open the clipboard");
        return 1;
    }
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            size_t n = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
            write(utf8(std::wstring(text, n)));
            GlobalUnlock(data);
            status = 0;
        }
    } else {
        fail(L"the clipboard holds no text");
    }
    CloseClipboard();
    return status;
}

int usage() {
    fail(L"usage: wininspect tree CAPTION | tree --pid PID | client CAPTION | top | focus CAPTION |"
         L" wait CAPTION [MS] | gone CAPTION [MS] | close CAPTION | clipboard");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return usage();
    std::wstring mode = argv[1];
    if (mode == L"tree" && argc == 4 && std::wstring(argv[2]) == L"--pid")
        return tree_of_process((DWORD)wcstoul(argv[3], nullptr, 10));
    if (mode == L"tree" && argc == 3) return tree(argv[2]);
    if (mode == L"client" && argc == 3) return client(argv[2]);
    if (mode == L"top" && argc == 2) return list_top();
    if (mode == L"focus" && argc == 3) return focus(argv[2]);
    if ((mode == L"wait" || mode == L"gone") && (argc == 3 || argc == 4))
        return wait_for(argv[2], argc == 4 ? (DWORD)wcstoul(argv[3], nullptr, 10) : 10000, mode == L"wait");
    if (mode == L"close" && argc == 3) return close(argv[2]);
    if (mode == L"clipboard" && argc == 2) return clipboard();
    return usage();
}
