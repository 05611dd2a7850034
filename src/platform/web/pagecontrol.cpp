#include "platform/pagecontrol.h"

#include "platform/web/control.h"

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
        // The page finds the strip by its role.
        web::FlushStyles();
        page_listen(element(), "tabs");
        applyAppearance();
    }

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
    void handle(web::EventKind kind, int index) override
    {
        if (kind != web::EventKind::PageChosen || index < 0 || index >= m_pages.pageCount())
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
