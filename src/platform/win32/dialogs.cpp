#include "platform/dialogs.h"

#include "platform/win32/control.h"
#include "platform/win32/form.h"
#include "platform/win32/paint.h"
#include "version.h"

#include <uxtheme.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace win32 {
namespace {

constexpr int MaxInputLength = 255;
constexpr WORD PromptId = 100;
constexpr WORD EditId = 101;

// In pixels, as the dialog is laid out once its font is known.
constexpr int Margin = 12;
constexpr int Gap = 8;
constexpr int EditWidth = 220;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;

std::function<void(TPromptAccess &)> &Watcher()
{
    static std::function<void(TPromptAccess &)> watcher;
    return watcher;
}

// A dialog template in memory: the dialog, then each control, each at a
// DWORD boundary, sizes in dialog units (the dialog sets them in pixels
// when it starts).
class DialogTemplate {
public:
    DialogTemplate(DWORD style, const wchar_t *face, WORD points)
    {
        put32(style);
        put32(0);
        m_countAt = m_bytes.size();
        put16(0);
        put16(0), put16(0), put16(10), put16(10);
        put16(0); // no menu
        put16(0); // the standard dialog class
        putText(L"");
        put16(points);
        putText(face);
    }

    // One control of a standard class: 0x80 button, 0x81 edit, 0x82 static.
    void add(WORD classAtom, WORD id, DWORD style, const wchar_t *text)
    {
        align();
        put32(style | WS_CHILD | WS_VISIBLE);
        put32(0);
        put16(0), put16(0), put16(10), put16(10);
        put16(id);
        put16(0xFFFF);
        put16(classAtom);
        putText(text);
        put16(0); // no creation data
        ++m_count;
        std::memcpy(m_bytes.data() + m_countAt, &m_count, sizeof m_count);
    }

    const DLGTEMPLATE *get() const { return reinterpret_cast<const DLGTEMPLATE *>(m_bytes.data()); }

private:
    void put16(WORD value) { putBytes(&value, sizeof value); }
    void put32(DWORD value) { putBytes(&value, sizeof value); }
    void putText(const wchar_t *text)
    {
        do
            put16(WORD(*text));
        while (*text++);
    }
    void putBytes(const void *data, size_t size)
    {
        const auto *bytes = static_cast<const uint8_t *>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    void align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }

    // DWORD-aligned storage, as the system reads templates.
    std::vector<uint8_t> m_bytes;
    size_t m_countAt = 0;
    WORD m_count = 0;
};

struct Question {
    const String &caption;
    const String &prompt;
    String value;
    std::exception_ptr failure; // what the watcher threw
    INT_PTR answer = 0;         // IDOK or IDCANCEL once answered
};

// Prompts made ahead, hidden, so a question is only a show: making a
// top-level window and its four controls cost more than all the rest of the
// step. Each shows once and goes when the program is next idle: a window
// shown again waits for the window manager to have let go of it (under Wine
// with none, two seconds). Two are kept, so a question asked again at once
// has one too.
//
// A kept prompt is also set ahead with the texts of the last question, and
// laid out for them: a question asked again with the same texts, as the
// lesson asks each time, then changes none of its windows but the edit box.
// Setting a top-level's caption and size goes to the window system each
// time, and was half of the question.
struct KeptPrompt {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    bool drawn = false; // its buttons drawn here, for high contrast
    double scale = 0;
    bool stale = false; // the look changed while it was kept
    String caption; // what it is set to
    String prompt;
    HMONITOR monitor = nullptr; // where it is centred; null until laid out
};

// The texts of the last question, for the prompts made after it.
struct Asked {
    String caption;
    String prompt;
};

Asked &LastAsked()
{
    static Asked asked;
    return asked;
}

constexpr int KeptCount = 2;

KeptPrompt *Kept()
{
    static KeptPrompt kept[KeptCount];
    return kept;
}

// The kept prompt that is `dialog`, if any.
KeptPrompt *KeptOf(HWND dialog)
{
    for (int i = 0; i < KeptCount; ++i)
        if (Kept()[i].dialog == dialog)
            return &Kept()[i];
    return nullptr;
}

// Prompts that have shown, to go when the program is idle.
std::vector<HWND> &Spent()
{
    static std::vector<HWND> spent;
    return spent;
}

// A question ends the prompt's own loop; the dialog goes later.
void Finish(HWND dialog, Question &question, INT_PTR answer)
{
    question.answer = answer;
    PostMessageW(dialog, WM_NULL, 0, 0);
}

// The open prompt, read and answered through its own controls.
class PromptAccess final : public TPromptAccess {
public:
    explicit PromptAccess(HWND dialog) : m_dialog(dialog), m_edit(GetDlgItem(dialog, EditId)) {}

    String caption() const override { return WindowText(m_dialog); }
    String prompt() const override { return WindowText(GetDlgItem(m_dialog, PromptId)); }
    String text() const override { return WindowText(m_edit); }
    String selectedText() const override
    {
        DWORD start = 0, end = 0;
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const String all = text();
        start = std::min<DWORD>(start, DWORD(all.size()));
        end = std::clamp<DWORD>(end, start, DWORD(all.size()));
        return all.substr(start, end - start);
    }
    bool editFocused() const override { return GetFocus() == m_edit; }
    int maxLength() const override { return int(SendMessageW(m_edit, EM_GETLIMITTEXT, 0, 0)); }

    // As typing or pasting puts text in: in place of the selection, within
    // the box's limit; a tab or any other character goes in as it is.
    void type(const String &text) override
    {
        SendMessageW(m_edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(text)));
    }

    void selectAll() override { SendMessageW(m_edit, EM_SETSEL, 0, -1); }

    void answer(Action action) override
    {
        switch (action) {
        case Action::Ok:
            press(IDOK);
            break;
        case Action::Cancel:
            press(IDCANCEL);
            break;
        case Action::Escape:
            key(VK_ESCAPE);
            break;
        case Action::Enter:
            key(VK_RETURN);
            break;
        case Action::Close:
            SendMessageW(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
    }

private:
    // A button clicks only in an active dialog.
    void press(int id)
    {
        SetActiveWindow(m_dialog);
        SendMessageW(GetDlgItem(m_dialog, id), BM_CLICK, 0, 0);
    }

    // Goes through the dialog's own loop, which reads keys as dialogs do.
    void key(UINT virtualKey)
    {
        const LPARAM scan = LPARAM(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(m_edit, WM_KEYDOWN, virtualKey, scan | 1);
        PostMessageW(m_edit, WM_KEYUP, virtualKey, scan | 0xC0000001);
    }

    HWND m_dialog;
    HWND m_edit;
};

int TextWidth(HWND window, const String &text)
{
    const WindowDc dc(window);
    const Selected font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), Wide(text), int(text.size()), &extent);
    return int(extent.cx);
}

int FontHeight(HWND window)
{
    const WindowDc dc(window);
    const Selected font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    return int(metrics.tmHeight);
}

// One row, the prompt left of the edit box; OK and Cancel below it at the
// right; the whole centred in the work area of the owner's monitor.
HMONITOR LayOut(HWND dialog)
{
    const int margin = Scaled(Margin), gap = Scaled(Gap), editWidth = Scaled(EditWidth);
    const int buttonWidth = Scaled(ButtonWidth), buttonHeight = Scaled(ButtonHeight), buttonGap = Scaled(ButtonGap);
    const HWND prompt = GetDlgItem(dialog, PromptId);
    const int promptWidth = TextWidth(prompt, WindowText(prompt));
    const int lineHeight = FontHeight(prompt);
    const int editHeight = lineHeight + Scaled(8);
    const int clientWidth = margin + promptWidth + gap + editWidth + margin;
    const int clientHeight = margin + editHeight + margin + buttonHeight + margin;

    MoveWindow(prompt, margin, margin + (editHeight - lineHeight) / 2, promptWidth, lineHeight, FALSE);
    MoveWindow(GetDlgItem(dialog, EditId), margin + promptWidth + gap, margin, editWidth, editHeight, FALSE);
    const int buttonsTop = margin + editHeight + margin;
    MoveWindow(GetDlgItem(dialog, IDCANCEL), clientWidth - margin - buttonWidth, buttonsTop, buttonWidth,
               buttonHeight, FALSE);
    MoveWindow(GetDlgItem(dialog, IDOK), clientWidth - margin - 2 * buttonWidth - buttonGap, buttonsTop, buttonWidth,
               buttonHeight, FALSE);

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR where = MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(where, &monitor);
    const RECT &work = monitor.rcWork;
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return where;
}

// What a new prompt's controls are before any question: the edit's limit,
// in high contrast its frame in the system colours, not the theme's. No
// focus: the dialog is hidden, and focusing it would activate it.
INT_PTR OnInit(HWND dialog)
{
    const HWND edit = GetDlgItem(dialog, EditId);
    SendMessageW(edit, EM_LIMITTEXT, MaxInputLength, 0);
    if (HighContrast())
        SetWindowTheme(edit, L"", L"");
    return FALSE;
}

// The prompt's caption and prompt set and laid out, unless it has them
// already, on the monitor its owner is on.
void SetTexts(KeptPrompt &kept, const String &caption, const String &prompt)
{
    if (kept.caption != caption)
        SetWindowTextW(kept.dialog, Wide(caption));
    const HWND owner = GetWindow(kept.dialog, GW_OWNER);
    const HMONITOR monitor = MonitorFromWindow(owner ? owner : kept.dialog, MONITOR_DEFAULTTOPRIMARY);
    // No monitor yet: never laid out.
    if (kept.prompt != prompt || kept.monitor != monitor) {
        SetDlgItemTextW(kept.dialog, PromptId, Wide(prompt));
        kept.monitor = LayOut(kept.dialog);
    }
    kept.caption = caption;
    kept.prompt = prompt;
}

// A prompt made ahead set for one question. Its edit box is empty: each
// prompt is asked once.
void Pose(KeptPrompt &kept, Question &question)
{
    SetWindowLongPtrW(kept.dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&question));
    SetTexts(kept, question.caption, question.prompt);
    if (!question.value.empty())
        SetDlgItemTextW(kept.dialog, EditId, Wide(question.value));
}

INT_PTR OnCommand(HWND dialog, Question &question, WORD id)
{
    if (id == IDOK)
        question.value = WindowText(GetDlgItem(dialog, EditId));
    if (id == IDOK || id == IDCANCEL)
        Finish(dialog, question, id);
    return TRUE;
}

INT_PTR OnShown(HWND dialog, Question &question)
{
    const auto watcher = Watcher();
    if (!watcher)
        return TRUE;
    try {
        PromptAccess access(dialog);
        watcher(access);
    } catch (...) {
        question.failure = std::current_exception();
        Finish(dialog, question, IDCANCEL);
    }
    return TRUE;
}

// In high contrast the dialog, its text and its edit box in the look's
// colours (a dialog takes the desktop's, or its theme's); the brush is the
// DC's own, set to the ground.
INT_PTR ContrastColors(UINT message, HDC dc)
{
    const TColor ground = message == WM_CTLCOLOREDIT ? clWindow : clBtnFace;
    SetTextColor(dc, ColorRef(message == WM_CTLCOLORBTN ? clBtnText : clWindowText));
    SetBkColor(dc, ColorRef(ground));
    SetDCBrushColor(dc, ColorRef(ground));
    return reinterpret_cast<INT_PTR>(GetStockObject(DC_BRUSH));
}

// OK and Cancel, drawn by the dialog in high contrast; OK, the default,
// with the thicker frame.
INT_PTR DrawButton(const DRAWITEMSTRUCT &item)
{
    const SavedDc saved(item.hDC);
    const RECT &r = item.rcItem;
    const bool enabled = !(item.itemState & ODS_DISABLED), pressed = item.itemState & ODS_SELECTED;
    DrawContrastButtonFace(item.hDC, r, enabled, pressed, item.CtlID == IDOK);
    SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    RECT text = r;
    if (pressed)
        OffsetRect(&text, 1, 1);
    DrawCaption(item.hDC, WindowText(item.hwndItem), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                ColorRef(enabled ? clBtnText : clGrayText));
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = r;
        InflateRect(&focus, -Scaled(4), -Scaled(4));
        DrawContrastFocus(item.hDC, focus);
    }
    return TRUE;
}

INT_PTR CALLBACK PromptProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *question = reinterpret_cast<Question *>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(dialog);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
    case WM_DPICHANGED:
        // Made again for the next question, in the new look.
        if (KeptPrompt *kept = KeptOf(dialog))
            kept->stale = true;
        return FALSE;
    case WM_NCDESTROY:
        // With its owner, when the owner goes.
        if (KeptPrompt *kept = KeptOf(dialog))
            *kept = {};
        std::erase(Spent(), dialog);
        if (question)
            question->answer = IDCANCEL;
        return FALSE;
    case WM_NCACTIVATE:
        // Activated before it shows, for the focus to be in its box: its
        // frame is drawn when it shows, in the state this leaves it in.
        if (!IsWindowVisible(dialog)) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, DefWindowProcW(dialog, message, wParam, -1));
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return HighContrast() ? ContrastColors(message, reinterpret_cast<HDC>(wParam)) : FALSE;
    case WM_DRAWITEM:
        return HighContrast() && lParam ? DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam)) : FALSE;
    case WM_COMMAND:
        return question ? OnCommand(dialog, *question, LOWORD(wParam)) : FALSE;
    case WM_PROMPTSHOWN:
        return question ? OnShown(dialog, *question) : FALSE;
    default:
        return FALSE;
    }
}

} // namespace
} // namespace win32

namespace win32 {
namespace {

// The prompt's frame and controls, of `owner`, hidden; in high contrast its
// buttons drawn here.
HWND MakePrompt(KeptPrompt &kept, HWND owner)
{
    // The frame of a dialog: a caption with a close box only, no icon.
    DialogTemplate layout(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
                          L"MS Shell Dlg", WORD(std::max(1L, std::lround(8 * ScaleFactor()))));
    layout.add(0x0082, PromptId, SS_LEFT | SS_NOPREFIX, L"");
    layout.add(0x0081, EditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, L"");
    // Enter still means OK when no button is the default push button.
    const bool drawn = HighContrast();
    layout.add(0x0080, IDOK, WS_TABSTOP | (drawn ? BS_OWNERDRAW : BS_DEFPUSHBUTTON), L"OK");
    layout.add(0x0080, IDCANCEL, WS_TABSTOP | (drawn ? BS_OWNERDRAW : BS_PUSHBUTTON), L"Cancel");
    const HWND dialog = CreateDialogIndirectParamW(Instance(), layout.get(), owner, PromptProcedure, 0);
    if (!dialog)
        ThrowLastError("CreateDialogIndirectParamW");
    if (kept.dialog)
        DestroyWindow(kept.dialog);
    kept = {dialog, owner, drawn, ScaleFactor(), false, {}, {}, nullptr};
    if (const Asked &asked = LastAsked(); !asked.caption.empty() || !asked.prompt.empty())
        SetTexts(kept, asked.caption, asked.prompt);
    return dialog;
}

bool Fits(const KeptPrompt &kept, HWND owner)
{
    return kept.dialog && IsWindow(kept.dialog) && !kept.stale && kept.owner == owner &&
           kept.drawn == HighContrast() && kept.scale == ScaleFactor();
}

// A kept prompt that fits, taken out of the kept ones, or one made now.
KeptPrompt PromptFor(HWND owner)
{
    for (int i = 0; i < KeptCount; ++i)
        if (Fits(Kept()[i], owner))
            return std::exchange(Kept()[i], {});
    KeptPrompt made;
    MakePrompt(made, owner);
    return made;
}

// The dialog's own loop, as a modal dialog runs it, until the question is
// answered, the dialog goes or the program is told to end. As there, the
// dialog shows once the queue is first empty: one answered before, as a
// watcher answers, never shows (hiding a shown window waits for the window
// manager to let it go).
void RunPrompt(HWND dialog, const Question &question)
{
    MSG message;
    bool shown = false;
    while (!question.answer && IsWindow(dialog)) {
        // Until it shows, whatever is waiting is taken at once.
        BOOL got = !shown && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        if (got)
            got = message.message != WM_QUIT;
        else if (!shown) {
            shown = true;
            ShowWindow(dialog, SW_SHOWNORMAL);
            continue;
        } else
            got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1)
            ThrowLastError("GetMessageW");
        if (!got) {
            // For the loop outside to see.
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

} // namespace

void PreparePrompt(HWND owner)
{
    // A timer's turn comes after every paint, and its wait lets the frame
    // reach the screen first.
    static HWND waiting = nullptr;
    waiting = owner;
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        const HWND owner = std::exchange(waiting, nullptr);
        for (const HWND spent : std::vector<HWND>(Spent()))
            DestroyWindow(spent);
        if (!owner || !IsWindow(owner))
            return;
        try {
            for (int i = 0; i < KeptCount; ++i)
                if (!Fits(Kept()[i], owner))
                    MakePrompt(Kept()[i], owner);
        } catch (...) {
            // Made when it is asked for, and failing there.
        }
    });
}

} // namespace win32

// A modal dialog of the window that is active: that window cannot be used
// while the dialog is open.
bool InputQuery(const String &caption, const String &prompt, String &value)
{
    const TModalScope modal;
    using namespace win32;
    const HWND owner = OwnerWindow();
    KeptPrompt prompted = PromptFor(owner);
    const HWND dialog = prompted.dialog;
    Question question{caption, prompt, value, nullptr};
    Pose(prompted, question);
    LastAsked() = {caption, prompt};

    // Modal as DialogBox makes it: the owner disabled while it is open,
    // enabled again before the dialog hides, so the owner is activated.
    const bool disabled = owner && !EnableWindow(owner, FALSE);
    const HWND edit = GetDlgItem(dialog, EditId);
    SetFocus(edit);
    // An empty box has nothing to select.
    if (!value.empty())
        SendMessageW(edit, EM_SETSEL, 0, -1);
    // Seen once its loop runs: first in the queue, so before the dialog
    // shows, as with DialogBox.
    PostMessageW(dialog, WM_PROMPTSHOWN, 0, 0);
    RunPrompt(dialog, question);
    if (disabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        Spent().push_back(dialog);
    }
    // The next ones made, and this one gone, once the program is idle.
    PreparePrompt(owner);

    if (question.failure)
        std::rethrow_exception(question.failure);
    if (question.answer != IDOK)
        return false;
    value = question.value;
    return true;
}

void ShowErrorMessage(const String &text)
{
    const TModalScope modal;
    MessageBoxW(win32::OwnerWindow(), win32::Wide(text), L"" IFLESSON_NAME, MB_OK | MB_ICONERROR);
}

void SetPromptWatcher(std::function<void(TPromptAccess &)> watcher)
{
    win32::Watcher() = std::move(watcher);
}
