#include "platform/dialogs.h"

#include "platform/web/page.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int MaxInputLength = 255;

// A method of an element, on the page as the program has set it.
void Call(int element, const char *method)
{
    web::FlushStyles();
    page_call(element, method);
}

// A modal <dialog> with a title bar and a close box, centred by the page;
// the lesson behind it cannot be used while it is open.
class ModalDialog : public web::EventTarget {
public:
    explicit ModalDialog(const char16_t *role)
    {
        m_dialog = page_make("dialog", 0);
        web::Listen(m_dialog, this);
        web::Attribute(m_dialog, "role", role);
        web::Attribute(m_dialog, "class", u"modal");
        if (web::ScaleFactor() != 1)
            web::Style(m_dialog, "zoom", web::ZoomCss());
        // Answered by OK or Cancel (submitted), Esc (cancelled), or the
        // close box (clicked).
        web::ListenTo(m_dialog, "submit", web::EventKind::Submitted);
        web::ListenTo(m_dialog, "cancel", web::EventKind::Cancelled);
        web::ListenTo(m_dialog, "click", web::EventKind::Click);
        web::ListenTo(m_dialog, "close", web::EventKind::DialogClosed);
        m_form = page_make("form", m_dialog);
        web::Attribute(m_form, "method", u"dialog");
        // Only what makes OK and Esc work: not a region of its own that a
        // screen reader would name as a bare "form".
        web::Attribute(m_form, "role", u"none");
        const int bar = page_make("div", m_form);
        web::Attribute(bar, "class", u"titlebar");
        m_title = page_make("span", bar);
        web::Attribute(m_title, "id", web::IdOf(m_title));
        web::Attribute(m_dialog, "aria-labelledby", web::IdOf(m_title));
        m_body = page_make("div", m_form);
        web::Attribute(m_body, "class", u"body");
        const int buttons = page_make("div", m_form);
        web::Attribute(buttons, "class", u"buttons");
        m_ok = button(buttons, u"OK", u"ok");
        m_buttons = buttons;
        // Not a submit button, so that Enter presses OK, the first.
        m_close = button(bar, u"\u00d7", u"cancel");
        web::Attribute(m_close, "type", u"button");
        web::Attribute(m_close, "class", u"closebox");
        web::Attribute(m_close, "aria-label", u"Close");
        web::Attribute(m_close, "tabindex", u"-1");
    }

    virtual ~ModalDialog()
    {
        web::StopListening(m_dialog);
        web::Remove(m_dialog);
    }

    bool open() const { return m_open; }

    // The answer is taken as it is given, ahead of anything the user does
    // once the page is usable again. The dialog's own close event comes a
    // task later, and the one of an earlier showing may come after this
    // showing began: only the close of this showing, with no answer given,
    // as when the page closes it, is a Cancel.
    void handle(web::EventKind kind, int detail) override
    {
        switch (kind) {
        case web::EventKind::Submitted:
            answer(detail == m_ok);
            break;
        case web::EventKind::Cancelled:
            answer(false);
            break;
        case web::EventKind::Click:
            if (detail == m_close && m_open) {
                answer(false);
                Call(m_dialog, "close");
            }
            break;
        case web::EventKind::DialogClosed:
            if (++m_closes == m_showings)
                answer(false);
            break;
        default:
            break;
        }
    }

protected:
    int button(int parent, const char16_t *caption, const char16_t *value)
    {
        const int b = page_make("button", parent);
        web::Attribute(b, "value", value);
        page_text(b, caption);
        return b;
    }

    // Shows the dialog and handles events until it closes; true by OK.
    // With `tell`, what the step that opens it announced is the dialog's
    // description instead: a screen reader says it with the dialog, after
    // its name, and the dialog opens at once rather than once the words
    // have been heard from the page behind, which it makes inert. Without,
    // what the step said is heard before the page goes inert.
    bool showModal(const String &title, int focus, const std::function<void()> &shown, bool tell = false)
    {
        page_text(m_title, title.c_str());
        const String said = tell ? web::AnnouncedThisEvent() : String();
        if (said.empty())
            web::RemoveAttribute(m_dialog, "aria-description");
        else
            web::Attribute(m_dialog, "aria-description", said);
        // The dialog gives it the focus as it opens, which page_focus then
        // finds done.
        web::Attribute(focus, "autofocus", u"");
        web::FlushStyles();
        if (!tell)
            page_settle();
        else if (!said.empty())
            web::Announce({}, true);
        Call(m_dialog, "showModal");
        page_focus(focus);
        ++m_showings;
        m_open = true;
        if (shown)
            shown();
        // Until it is answered, even with no window left to go back to.
        while (m_open)
            web::PumpOne(-1);
        return m_accepted;
    }

    int m_dialog;
    int m_form;
    int m_title;
    int m_body;
    int m_buttons;
    int m_ok;
    int m_close;

private:
    void answer(bool ok)
    {
        if (!m_open)
            return;
        m_open = false;
        m_accepted = ok;
    }

    bool m_open = false;
    bool m_accepted = false;
    // How often it was shown, and how often the page said it closed.
    unsigned m_showings = 0;
    unsigned m_closes = 0;
};

class QueryDialog final : public ModalDialog {
public:
    QueryDialog() : ModalDialog(u"dialog")
    {
        m_label = page_make("label", m_body);
        m_edit = page_make("input", m_body);
        web::Attribute(m_edit, "id", web::IdOf(m_edit));
        web::Attribute(m_label, "for", web::IdOf(m_edit));
        web::Attribute(m_edit, "maxlength", FromUtf8(std::to_string(MaxInputLength)));
        web::Attribute(m_edit, "autocomplete", u"off");
        web::Attribute(m_edit, "spellcheck", u"false");
        m_cancel = button(m_buttons, u"Cancel", u"cancel");
    }

    bool ask(const String &caption, const String &prompt, String &value)
    {
        page_text(m_label, prompt.c_str());
        page_text(m_edit, value.c_str());
        Access access(*this, caption, prompt);
        const bool accepted = showModal(
            caption, m_edit,
            [&] {
                // Once shown: selecting lays out the page, which showing it
                // has just done.
                Call(m_edit, "select");
                if (watcher)
                    watcher(access);
            },
            true);
        if (accepted)
            value = web::Value(m_edit);
        return accepted;
    }

    static inline std::function<void(TPromptAccess &)> watcher;

private:
    // The dialog's real elements, as a test works them.
    class Access final : public TPromptAccess {
    public:
        Access(QueryDialog &dialog, const String &caption, const String &prompt)
            : m_dialog(dialog), m_caption(caption), m_prompt(prompt)
        {
        }

        String caption() const override { return m_caption; }
        String prompt() const override { return m_prompt; }
        String text() const override { return web::Value(m_dialog.m_edit); }
        String selectedText() const override { return web::Value(m_dialog.m_edit, true); }
        bool editFocused() const override { return page_focusWithin(m_dialog.m_edit) != 0; }
        int maxLength() const override { return MaxInputLength; }
        void type(const String &text) override
        {
            web::FlushStyles();
            if (web::TypeText)
                web::TypeText(m_dialog.m_edit, text.c_str());
        }
        void selectAll() override { Call(m_dialog.m_edit, "select"); }

        // Enter in the box presses the default button, OK; Esc asks the
        // dialog to close, as the close box does.
        void answer(Action action) override
        {
            switch (action) {
            case Action::Ok:
            case Action::Enter:
                Call(m_dialog.m_ok, "click");
                break;
            case Action::Cancel:
                Call(m_dialog.m_cancel, "click");
                break;
            case Action::Escape:
                Call(m_dialog.m_dialog, "requestClose");
                break;
            case Action::Close:
                Call(m_dialog.m_close, "click");
                break;
            }
        }

    private:
        QueryDialog &m_dialog;
        String m_caption;
        String m_prompt;
    };

    int m_label;
    int m_edit;
    int m_cancel;
};

class MessageDialog final : public ModalDialog {
public:
    MessageDialog() : ModalDialog(u"alertdialog")
    {
        m_text = page_make("p", m_body);
        web::Attribute(m_text, "id", web::IdOf(m_text));
        web::Attribute(m_dialog, "aria-describedby", web::IdOf(m_text));
    }

    void show(const String &text)
    {
        page_text(m_text, text.c_str());
        showModal(u"if-lesson", m_ok, {});
    }

private:
    int m_text;
};

// One dialog serves every prompt; a prompt asked while it is open gets one
// of its own for that question.
template <class Dialog>
Dialog &FreeDialog(std::vector<std::unique_ptr<Dialog>> &dialogs)
{
    for (auto &dialog : dialogs)
        if (!dialog->open())
            return *dialog;
    return *dialogs.emplace_back(std::make_unique<Dialog>());
}

std::vector<std::unique_ptr<QueryDialog>> queries;

} // namespace

void (*web::TypeText)(int element, const char16_t *text) = nullptr;

namespace {

std::vector<std::unique_ptr<MessageDialog>> messages;

} // namespace

void SetPromptWatcher(std::function<void(TPromptAccess &)> watcher)
{
    QueryDialog::watcher = std::move(watcher);
}

void ShowErrorMessage(const String &text)
{
    const TModalScope modal;
    FreeDialog(messages).show(text);
}

bool InputQuery(const String &caption, const String &prompt, String &value)
{
    const TModalScope modal;
    return FreeDialog(queries).ask(caption, prompt, value);
}
