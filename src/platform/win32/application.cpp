#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/win32/accessible.h"
#include "platform/win32/application.h"
#include "platform/win32/arguments.h"
#include "platform/win32/window.h"
#include "version.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace win32 {
namespace {

std::vector<Waitable *> &Waitables()
{
    static std::vector<Waitable *> waitables;
    return waitables;
}

int exitCode = 0;

// The program's arguments as the system has them, in UTF-8: a GUI program's
// argv is in the ANSI code page, which cannot hold every name.
std::vector<std::string> Arguments()
{
    std::vector<std::string> arguments;
    for (const std::wstring &word : SplitCommandLine(GetCommandLineW()))
        arguments.push_back(ToUtf8(FromWide(word)));
    return arguments;
}

bool WriteTo(HANDLE out, const std::string &text)
{
    if (!out || out == INVALID_HANDLE_VALUE)
        return false;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        // A console shows UTF-16 whatever its code page.
        const String wide = FromUtf8(text);
        DWORD written = 0;
        return WriteConsoleW(out, Wide(wide), DWORD(wide.size()), &written, nullptr);
    }
    // A pipe or a file gets the bytes as they are.
    size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        if (!WriteFile(out, text.data() + done, DWORD(text.size() - done), &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// A program without a console of its own writes to the one it was started
// from, if any; else the text shows in a message box.
void Say(const std::string &text, bool error)
{
    if (text.empty())
        return;
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    if (WriteTo(GetStdHandle(which), text))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE opened = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        const UniqueHandle console(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
        const bool written = WriteTo(console.get(), text);
        FreeConsole();
        if (written)
            return;
    }
    MessageBoxW(nullptr, Wide(FromUtf8(text)), L"" IFLESSON_NAME, MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

// Whatever escapes main is shown before the program ends.
[[noreturn]] void Terminated()
{
    std::string text = "The program has to end.";
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            text = error.what();
        } catch (...) {
        }
    }
    MessageBoxW(nullptr, Wide(FromUtf8(text)), L"" IFLESSON_NAME, MB_OK | MB_ICONERROR);
    ExitProcess(3);
}

bool IsDialogWindow(HWND window)
{
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) && std::wstring_view(name) == L"#32770";
}

} // namespace

void AddWaitable(Waitable *waitable)
{
    if (std::find(Waitables().begin(), Waitables().end(), waitable) == Waitables().end())
        Waitables().push_back(waitable);
}

void RemoveWaitable(Waitable *waitable)
{
    std::erase(Waitables(), waitable);
}

// A waitable that is due goes before the messages, so a tick is not held
// up by a queue of them; one message is handled at a time for the same
// reason.
Pumped PumpOne(DWORD timeoutMs)
{
    std::vector<Waitable *> waiting = Waitables();
    waiting.resize(std::min<size_t>(waiting.size(), MAXIMUM_WAIT_OBJECTS - 1));
    std::vector<HANDLE> handles;
    for (const Waitable *waitable : waiting)
        handles.push_back(waitable->waitHandle());
    const DWORD count = DWORD(handles.size());
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(count, handles.data(), timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken < WAIT_OBJECT_0 + count) {
        Waitable *due = waiting[woken - WAIT_OBJECT_0];
        // It may have gone while another was handled.
        if (std::find(Waitables().begin(), Waitables().end(), due) != Waitables().end())
            due->signalled();
        return Pumped::Handled;
    }
    if (woken == WAIT_OBJECT_0 + count) {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return Pumped::Handled;
        if (message.message == WM_QUIT) {
            exitCode = int(message.wParam);
            return Pumped::Quit;
        }
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return Pumped::Handled;
    }
    if (woken == WAIT_TIMEOUT)
        return Pumped::TimedOut;
    throw std::runtime_error(ErrorText("MsgWaitForMultipleObjectsEx", GetLastError()));
}

bool PreTranslate(MSG &message)
{
    if (!message.hwnd)
        return false;
    // The prompt's keys (Tab, Enter, Esc) while another loop than its own
    // runs, as a test's watcher may run one.
    if (const HWND root = GetAncestor(message.hwnd, GA_ROOT); root && IsDialogWindow(root))
        return IsDialogMessageW(root, &message);
    if (message.message != WM_KEYDOWN)
        return false;
    Window *window = Window::fromHandle(message.hwnd);
    return window && window->dialogKey(message);
}

} // namespace win32

struct TApplication::Native {};

TCommandLine TApplication::readCommandLine(int, char **)
{
    TCommandLine options = ReadCommandLine(win32::Arguments());
    win32::Say(options.output, false);
    win32::Say(options.error, true);
    return options;
}

void TApplication::setScaleFactor(double factor)
{
    win32::SetScaleFactor(factor);
}

// The desktop is there whenever a GUI program runs.
bool TApplication::displayAvailable(const TCommandLine &)
{
    return true;
}

TApplication::TApplication(int &, char **) : m_native(std::make_unique<Native>())
{
    // Libraries come from the system folder only, not from the folder the
    // program was started from: a stick can carry anything beside it.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    std::set_terminate(win32::Terminated);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES;
    if (!InitCommonControlsEx(&controls))
        throw std::runtime_error("InitCommonControlsEx failed");
    // A screen reader that runs already finds every window annotated.
    BOOL screenReader = FALSE;
    if (SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader, 0) && screenReader)
        win32::AccessibleObjectAsked();
}

TApplication::~TApplication() = default;

void TApplication::showMainWindow(TForm &form)
{
    form.show();
}

int TApplication::run()
{
    while (win32::PumpOne(INFINITE) != win32::Pumped::Quit) {
    }
    return win32::exitCode;
}

void TApplication::processMessages()
{
    for (;;) {
        switch (win32::PumpOne(0)) {
        case win32::Pumped::Handled:
            continue;
        case win32::Pumped::Quit:
            // For run() to see.
            PostQuitMessage(win32::exitCode);
            return;
        case win32::Pumped::TimedOut:
            return;
        }
    }
}

bool TApplication::processMessagesUntil(const std::function<bool()> &done, int timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(std::max(timeoutMs, 0));
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        if (win32::PumpOne(DWORD(deadline - now)) == win32::Pumped::Quit) {
            PostQuitMessage(win32::exitCode);
            return done();
        }
    }
    return true;
}
