#include "platform/form.h"

#include "platform/web/control.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Every control under `control`, itself first.
void ForEachControl(TControl &control, const std::function<void(TControl &)> &visit)
{
    visit(control);
    for (TControl *child : control.controls())
        ForEachControl(*child, visit);
}

class WebForm;

// The browser's colours or contrast setting changed: every window takes the
// look now asked for and draws each of its controls again.
class ColorWatcher final : public web::EventTarget {
public:
    static ColorWatcher &get()
    {
        static ColorWatcher watcher;
        return watcher;
    }

    void add(WebForm *form) { m_forms.push_back(form); }
    void remove(WebForm *form) { m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), form), m_forms.end()); }
    void handle(web::EventKind kind, int) override;

private:
    ColorWatcher()
    {
        web::Listen(0, this);
        // A contrast theme switched on or off, its colours changed, or the
        // browser asked for more contrast or stopped asking.
        for (const char *query : {"(forced-colors: active)", "(prefers-contrast: more)", "(prefers-color-scheme: dark)"})
            web::ListenTo(0, query, web::EventKind::ColorsChanged);
    }

    std::vector<WebForm *> m_forms;
};

// The window is the page's main region, centred in the browser's window;
// its caption is the page's title.
class WebForm final : public WebControl<TNativeForm> {
public:
    explicit WebForm(TForm &form) : WebControl(form, "main"), m_form(form)
    {
        ColorWatcher::get().add(this);
        // The caption as the page's heading, where a title bar would show
        // it: a screen reader's first stop, drawn nowhere.
        m_heading = page_make("h1", element());
        web::Attribute(m_heading, "class", u"caption");
        web::Attribute(element(), "data-form", u"");
        web::Attribute(element(), "tabindex", u"-1");
        web::Style(element(), "display", "none");
        if (web::ScaleFactor() != 1)
            web::Style(element(), "zoom", web::ZoomCss());
        // Tab and Shift+Tab walk the window's own order; the browser's own
        // keys (F6, Ctrl+L) still leave the page.
        web::ListenTo(element(), "keydown", web::EventKind::Key, "Tab");
        applyAppearance();
    }

    ~WebForm() override
    {
        ColorWatcher::get().remove(this);
        if (m_shown)
            --web::ShownWindows();
    }

    void colorsChanged()
    {
        m_form.systemColorsChanged();
        ForEachControl(m_form, [](TControl &control) {
            if (control.native())
                control.native()->appearanceChanged();
        });
    }

    // Where it stands is the page's to say; only its size is the window's.
    void boundsChanged(const TRect &bounds) override
    {
        web::Style(element(), "width", std::to_string(bounds.width) + "px");
        web::Style(element(), "height", std::to_string(bounds.height) + "px");
    }

    void visibleChanged() override {}
    void clientSizeChanged() override {}

    void textChanged(const String &) override
    {
        web::Attribute(element(), "aria-label", m_form.caption());
        page_text(m_heading, m_form.caption().c_str());
        if (m_shown)
            page_title(m_form.caption().c_str());
    }

    void iconChanged() override { page_picture(0, ToUtf8(m_form.icon()).c_str(), 0); }

    // Tab asks the form for the next control each time, whatever the
    // page's order.
    void tabOrderChanged(const std::vector<TControl *> &) override {}

    void handle(web::EventKind kind, int detail) override
    {
        if (kind != web::EventKind::Key)
            return;
        if (TControl *next = m_form.nextFocus(!web::KeyOf(detail).shift))
            next->setFocus();
    }

    void focusWindow() override
    {
        web::FlushStyles();
        page_focus(element());
    }

    void showWindow() override
    {
        if (m_shown)
            return;
        m_shown = true;
        ++web::ShownWindows();
        web::Style(element(), "display", "block");
        page_title(m_form.caption().c_str());
        web::FlushStyles();
        page_focusWanted(element());
    }

    void closeWindow() override
    {
        if (!m_shown)
            return;
        m_shown = false;
        --web::ShownWindows();
        web::Style(element(), "display", "none");
    }

    bool windowShown() const override { return m_shown; }

    // What one event announces is said as one text, in order.
    void announce(const String &text) override
    {
        const bool fresh = announcedAt != web::EventNumber() || announced.empty();
        announcedAt = web::EventNumber();
        announced = fresh ? text : announced + u". " + text;
        web::Announce(announced, fresh);
    }

    static inline unsigned announcedAt = 0;
    static inline String announced;

private:
    TForm &m_form;
    int m_heading = 0;
    bool m_shown = false;
};

void ColorWatcher::handle(web::EventKind kind, int)
{
    if (kind != web::EventKind::ColorsChanged)
        return;
    for (WebForm *form : std::vector<WebForm *>(m_forms))
        form->colorsChanged();
}

} // namespace

String web::AnnouncedThisEvent()
{
    return WebForm::announcedAt == EventNumber() ? WebForm::announced : String();
}

std::unique_ptr<TNativeForm> native::MakeForm(TForm &form)
{
    return std::make_unique<WebForm>(form);
}
