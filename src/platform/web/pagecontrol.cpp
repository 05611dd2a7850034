#include "platform/pagecontrol.h"

#include "platform/web/control.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int TabStripHeight = 22;
constexpr int PageTop = 24;
constexpr int PageBorder = 4;

// A page: a tab panel named by its tab.
class WebTabSheet final : public WebControl<TNativeControl> {
public:
    explicit WebTabSheet(TTabSheet &page) : WebControl(page, "div")
    {
        web::Attribute(element(), "role", u"tabpanel");
        applyAppearance();
    }
};

// The tab strip follows the page's tabs pattern: the selected tab takes the
// focus, the arrow keys choose another, Ctrl+PageUp and Ctrl+PageDown turn
// the page from anywhere on it.
class WebPageControl final : public WebControl<TNativePageControl> {
public:
    explicit WebPageControl(TPageControl &pages) : WebControl(pages, "div"), m_pages(pages)
    {
        m_frame = page_make("div", element());
        web::Attribute(m_frame, "class", u"pageframe");
        m_strip = page_make("div", element());
        web::Attribute(m_strip, "class", u"tabstrip");
        web::Attribute(m_strip, "role", u"tablist");
        web::Listen(m_strip, this);
        web::ListenTo(m_strip, "click", web::EventKind::Click);
        web::ListenTo(m_strip, "keydown", web::EventKind::Key, StripKeys);
        web::ListenTo(element(), "keydown", web::EventKind::Key, PageKeys);
        applyAppearance();
    }

    ~WebPageControl() override { web::StopListening(m_strip); }

    int focusElement() const override { return m_strip; }

    void pageAdded(TTabSheet &page) override
    {
        const int tab = page_make("div", m_strip);
        web::Attribute(tab, "id", web::IdOf(tab));
        web::Attribute(tab, "role", u"tab");
        page_text(tab, page.caption().c_str());
        const int panel = elementOf(&page);
        web::Attribute(tab, "aria-controls", web::IdOf(panel));
        web::Attribute(panel, "aria-labelledby", web::IdOf(tab));
        m_tabs.push_back(tab);
        activePageChanged();
    }

    void activePageChanged() override
    {
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            const bool selected = int(i) == m_pages.activePageIndex();
            web::Attribute(m_tabs[i], "aria-selected", selected ? u"true" : u"false");
            web::Attribute(m_tabs[i], "tabindex", selected ? u"0" : u"-1");
        }
    }

    TRect pageArea() const override
    {
        return {PageBorder, PageTop, control().width() - 2 * PageBorder, control().height() - PageTop - PageBorder};
    }

    void boundsChanged(const TRect &bounds) override
    {
        WebControl::boundsChanged(bounds);
        web::Place(m_strip, 2, 0, bounds.width - 4, TabStripHeight);
        web::Place(m_frame, 0, TabStripHeight - 1, bounds.width, bounds.height - TabStripHeight + 1);
    }

    // The tab the user chose, by click or key. The focus stays on the strip,
    // or goes there from the page that was turned away.
    void handle(web::EventKind kind, int detail) override
    {
        const int n = m_pages.pageCount(), at = m_pages.activePageIndex();
        int index = -1;
        if (kind == web::EventKind::Click) {
            const auto tab = std::find(m_tabs.begin(), m_tabs.end(), detail);
            index = tab == m_tabs.end() ? -1 : int(tab - m_tabs.begin());
        } else if (kind == web::EventKind::Key && n > 0) {
            const int key = web::KeyOf(detail).key;
            const int to = key == 4 ? 0 : key == 5 ? n - 1 : at + (key % 2 ? 1 : -1);
            index = (to + n) % n;
        }
        if (index < 0 || index >= n)
            return;
        const bool inside = page_focusWithin(element()) != 0;
        m_pages.pageSelected(index);
        activePageChanged();
        if (inside) {
            web::FlushStyles();
            page_focus(m_strip);
        }
    }

private:
    // Ctrl+PageUp and Ctrl+PageDown from anywhere on the pages; on the
    // strip, the same first, then its arrows, Home and End.
    static constexpr const char *PageKeys = "Ctrl+PageUp Ctrl+PageDown";
    static constexpr const char *StripKeys = "Ctrl+PageUp Ctrl+PageDown ArrowLeft ArrowRight Home End";

    TPageControl &m_pages;
    int m_frame;
    int m_strip;
    std::vector<int> m_tabs;
};

} // namespace

std::unique_ptr<TNativeControl> native::MakeTabSheet(TTabSheet &page)
{
    return std::make_unique<WebTabSheet>(page);
}

std::unique_ptr<TNativePageControl> native::MakePageControl(TPageControl &pages)
{
    return std::make_unique<WebPageControl>(pages);
}
