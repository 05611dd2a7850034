#include "platform/web/control.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Both outlive every element: the dialogs, kept at namespace scope, are
// destroyed at exit after anything made on first use would be.
std::unordered_map<int, web::EventTarget *> &Targets()
{
    static auto *targets = new std::unordered_map<int, web::EventTarget *>;
    return *targets;
}

// What each element's style properties were last set to, by web::Style.
std::unordered_map<int, std::unordered_map<std::string, std::string>> &Styles()
{
    static auto *styles = new std::unordered_map<int, std::unordered_map<std::string, std::string>>;
    return *styles;
}

// What each element's attributes were last set to, by web::Attribute; a
// removed one is not there. The page sets none of them itself.
std::unordered_map<int, std::unordered_map<std::string, String>> &Attributes()
{
    static auto *attributes = new std::unordered_map<int, std::unordered_map<std::string, String>>;
    return *attributes;
}

// The style values Style set that the page does not have yet, as
// page_styles takes them: UTF-16, as the page's strings are, so that
// nothing is converted on either side.
std::u16string &PendingStyles()
{
    static auto *pending = new std::u16string;
    return *pending;
}

// The words for a screen reader that wait for FlushStyles: only the last
// of an event's reaches the page, as one text, for the page would put each
// in the live region only to replace it at once.
struct PendingWords {
    bool any = false, fresh = false;
    String text;
};
PendingWords &Words()
{
    static auto *words = new PendingWords;
    return *words;
}

// The texts that wait for FlushStyles, by element in the order first set:
// a text box cleared and filled in one step is given its text once, as
// setting a text box's value costs the browser its whole editor.
std::vector<std::pair<int, String>> &PendingTexts()
{
    static auto *texts = new std::vector<std::pair<int, String>>;
    return *texts;
}

// The elements whose look waits for FlushStyles, in the order asked.
std::vector<WebElement *> &PendingLooks()
{
    static auto *looks = new std::vector<WebElement *>;
    return *looks;
}

// What waits for the page to have the pending changes, by AfterFlush.
std::vector<web::FlushWatcher *> &Flushed()
{
    static auto *watchers = new std::vector<web::FlushWatcher *>;
    return *watchers;
}

// Each look given so far, by its declarations, and its class.
std::unordered_map<std::string, std::string> &Looks()
{
    static auto *looks = new std::unordered_map<std::string, std::string>;
    return *looks;
}

// One change for page_styles: the element, the name with its kind's mark
// before it and the value, as unit-separated fields ending in a record
// separator. The value is last, so only a record separator, a backslash
// or a zero in it is escaped; the page takes a value without a backslash
// as it stands.
void Pend(int element, char mark, const char *name, std::u16string_view value)
{
    std::u16string &pending = PendingStyles();
    for (const char c : std::to_string(element))
        pending += char16_t(c);
    pending += u'\x1f';
    if (mark)
        pending += char16_t(mark);
    for (; *name; ++name)
        pending += char16_t(*name);
    pending += u'\x1f';
    for (const char16_t c : value) {
        switch (c) {
        case u'\x1e':
            pending += u"\\e";
            break;
        case u'\0':
            pending += u"\\0";
            break;
        case u'\\':
            pending += u"\\\\";
            break;
        default:
            pending += c;
        }
    }
    pending += u'\x1e';
}

// A style value: CSS, ASCII but for a face's name.
void Pend(int element, char mark, const char *name, std::string_view value)
{
    if (std::all_of(value.begin(), value.end(), [](char c) { return (unsigned char)c < 0x80; }))
        Pend(element, mark, name, String(value.begin(), value.end()));
    else
        Pend(element, mark, name, FromUtf8(std::string(value)));
}

const char16_t *AriaRole(TAccessibleRole role)
{
    switch (role) {
    case TAccessibleRole::Group:
        return u"group";
    case TAccessibleRole::List:
        return u"listbox";
    case TAccessibleRole::ListItem:
        return u"option";
    case TAccessibleRole::ToolBar:
        return u"toolbar";
    case TAccessibleRole::Default:
    case TAccessibleRole::Decoration:
        break;
    }
    return nullptr;
}

} // namespace

WebElement::WebElement(TControl &control, const char *tag)
    : m_control(control), m_element(page_make(tag, elementOf(control.parent())))
{
    web::Listen(m_element, this);
    web::Attribute(m_element, "id", web::IdOf(m_element));
    web::Attribute(m_element, "data-control", u"");
}

WebElement::~WebElement()
{
    if (m_lookPending) {
        auto &pending = PendingLooks();
        pending.erase(std::find(pending.begin(), pending.end(), this));
    }
    web::StopListening(m_element);
    web::Remove(m_element);
}

void WebElement::handle(web::EventKind, int) {}

void web::Listen(int number, EventTarget *target)
{
    Targets()[number] = target;
}

void web::StopListening(int number)
{
    Targets().erase(number);
}

void web::Style(int element, const char *name, const std::string &value)
{
    auto &properties = Styles()[element];
    const auto [at, added] = properties.try_emplace(name, value);
    if (!added) {
        if (at->second == value)
            return;
        at->second = value;
    } else if (value.empty()) {
        // No element has an inline style of its own before this sets one.
        return;
    }
    Pend(element, 0, name, value);
}

void web::Declarations::set(const char *name, std::string value)
{
    for (auto &[known, was] : m_values) {
        if (std::strcmp(known, name) == 0) {
            was = std::move(value);
            return;
        }
    }
    m_values.emplace_back(name, std::move(value));
}

std::string web::Declarations::text() const
{
    std::string css;
    for (const auto &[name, value] : m_values) {
        if (value.empty())
            continue;
        if (!css.empty())
            css += "; ";
        css += name;
        css += ": ";
        css += value;
    }
    return css;
}

// The class goes through Style's record under the name ".", which
// page_styles takes for the element's look class.
void web::Look(int element, const Declarations &look)
{
    const auto [at, added] = Looks().try_emplace(look.text());
    if (added) {
        at->second = "k" + std::to_string(Looks().size());
        Pend(0, 0, "@", "." + at->second + " { " + at->first + " }");
    }
    Style(element, ".", at->second);
}

// Through Style, so that a place kept, as a caption's when its panel's
// look changes, costs nothing.
void web::Place(int element, int left, int top, int width, int height)
{
    const auto px = [](int pixels) { return std::to_string(pixels) + "px"; };
    Style(element, "left", px(left));
    Style(element, "top", px(top));
    Style(element, "width", px(std::max(width, 0)));
    Style(element, "height", px(std::max(height, 0)));
}

void web::FlushStyles()
{
    WebElement::ApplyPendingLooks();
    std::u16string &pending = PendingStyles();
    auto &texts = PendingTexts();
    for (const auto &[element, text] : texts)
        Pend(element, '#', "", text);
    texts.clear();
    PendingWords &words = Words();
    if (words.any) {
        Pend(0, '~', words.fresh ? "fresh" : "", words.text);
        words = {};
    }
    if (!pending.empty()) {
        page_styles(pending.data(), int(pending.size()));
        pending.clear();
    }
    if (Flushed().empty())
        return;
    const double now = page_now();
    for (FlushWatcher *watcher : std::exchange(Flushed(), {}))
        watcher->flushed(now);
}

void web::Attribute(int element, const char *name, const String &value)
{
    auto &attributes = Attributes()[element];
    const auto [at, added] = attributes.try_emplace(name, value);
    if (!added) {
        if (at->second == value)
            return;
        at->second = value;
    }
    Pend(element, '=', name, value);
}

void web::RemoveAttribute(int element, const char *name)
{
    const auto found = Attributes().find(element);
    if (found != Attributes().end() && found->second.erase(name) == 0)
        return;
    Pend(element, '!', name, std::u16string_view());
}

void web::Property(int element, const char *name, bool on)
{
    Pend(element, '?', name, on ? u"1" : u"");
}

void web::Text(int element, const String &text)
{
    auto &texts = PendingTexts();
    for (auto &[known, was] : texts) {
        if (known == element) {
            was = text;
            return;
        }
    }
    texts.emplace_back(element, text);
}

void web::AfterFlush(FlushWatcher *watcher)
{
    NotAfterFlush(watcher);
    Flushed().push_back(watcher);
}

void web::NotAfterFlush(FlushWatcher *watcher)
{
    std::erase(Flushed(), watcher);
}

void web::ShowEnd(int element)
{
    Pend(element, '>', "", std::u16string_view());
}

void web::Announce(const String &text, bool fresh)
{
    PendingWords &words = Words();
    words.fresh = words.fresh || fresh;
    words.any = true;
    words.text = text;
}

void web::Remove(int element)
{
    Styles().erase(element);
    Attributes().erase(element);
    page_remove(element);
}

web::EventTarget *web::FindTarget(int number)
{
    const auto found = Targets().find(number);
    return found == Targets().end() ? nullptr : found->second;
}

int WebElement::elementOf(const TControl *control)
{
    const auto *own = control ? dynamic_cast<const WebElement *>(control->native()) : nullptr;
    return own ? own->container() : 0;
}

void WebElement::applyBounds(const TRect &r)
{
    web::Place(m_element, r.left, r.top, r.width, r.height);
}

void WebElement::applyVisible()
{
    web::Style(m_element, "display", m_control.visible() ? "block" : "none");
}

void WebElement::applyEnabled() {}

void WebElement::applyAppearance()
{
    if (!m_lookPending) {
        m_lookPending = true;
        PendingLooks().push_back(this);
    }
}

void WebElement::ApplyPendingLooks()
{
    auto &pending = PendingLooks();
    for (WebElement *element : pending) {
        element->m_lookPending = false;
        web::Declarations look;
        element->appearance(look);
        web::Look(element->m_element, look);
    }
    pending.clear();
}

void WebElement::appearance(web::Declarations &look) const
{
    const TFont &font = m_control.controlFont();
    look.set("background-color", m_control.parentBackground() ? "transparent" : web::Css(m_control.color()));
    look.set("font", web::FontCss(font));
    look.set("color", web::Css(font.color));
    // A line under or through the text is drawn whole, not broken where
    // letters go below it, as the desktop draws it.
    std::string lines = web::DecorationCss(font);
    look.set("text-decoration-skip-ink", lines.empty() ? "" : "none");
    look.set("text-decoration-line", std::move(lines));
    // In a contrast theme the browser paints every element in the theme's
    // window colours, and drops what is drawn with shadows. An element
    // whose colours say something (a selection, the cell's fill and ring)
    // keeps the system colours it was given, which are the theme's own.
    const bool keep = Contrast() == TContrast::System && font.color.isSystem() && colorsSaySomething();
    look.set("forced-color-adjust", keep ? "none" : "");
}

bool WebElement::colorsSaySomething() const
{
    const TColor ground = m_control.color();
    return !m_control.parentBackground() && ground.isSystem() && ground != clWindow && ground != clBtnFace
           && ground != clInfoBk;
}

void WebElement::applyRole()
{
    const TAccessibleRole role = m_control.accessibleRole();
    if (role == TAccessibleRole::Decoration)
        web::Attribute(m_element, "aria-hidden", u"true");
    else if (const char16_t *name = AriaRole(role))
        web::Attribute(m_element, "role", name);
    if (role == TAccessibleRole::ListItem)
        applySelected();
}

void WebElement::applyAccessibleName()
{
    if (m_control.accessibleName().empty())
        web::RemoveAttribute(m_element, "aria-label");
    else
        web::Attribute(m_element, "aria-label", m_control.accessibleName());
}

void WebElement::applyDescription()
{
    if (m_control.description().empty())
        web::RemoveAttribute(m_element, "aria-description");
    else
        web::Attribute(m_element, "aria-description", m_control.description());
}

void WebElement::applySelected()
{
    web::Attribute(m_element, "aria-selected", m_control.selected() ? u"true" : u"false");
}

void WebElement::applyLabel()
{
    const auto *label = m_control.label() ? dynamic_cast<const WebElement *>(m_control.label()->native()) : nullptr;
    if (label)
        web::Attribute(focusElement(), "aria-labelledby", web::IdOf(label->element()));
    else
        web::RemoveAttribute(focusElement(), "aria-labelledby");
}

bool WebElement::focusInside() const
{
    return page_focusWithin(m_element) != 0;
}

void WebElement::giveFocus()
{
    web::FlushStyles();
    page_focus(focusElement());
}

void WebElement::showText(const String &text)
{
    web::Text(m_element, text);
}

String web::IdOf(int element)
{
    return u"e" + FromUtf8(std::to_string(element));
}

String web::Value(int element, bool selected)
{
    FlushStyles();
    String text(size_t(page_value(element, selected, nullptr, 0)), u'\0');
    page_value(element, selected, text.data(), int(text.size()) + 1);
    return text;
}
