#pragma once

#include "platform/control.h"

class TNativePageControl;
class TPageControl;

// A page of a page control, named by its tab.
class TTabSheet : public TControl {
public:
    TTabSheet(TPageControl *pages, const String &caption);

    const String &caption() const { return m_caption; }
    TPageControl *pageControl() const;
    String text() const override { return m_caption; }

private:
    String m_caption;
};

// Pages with tabs along the top; one page shows at a time.
class TPageControl : public TControl {
public:
    explicit TPageControl(TControl *parent);

    int pageCount() const { return int(m_pages.size()); }
    TTabSheet *page(int index) const { return m_pages.at(size_t(index)); }
    int activePageIndex() const { return m_active; }
    void setActivePageIndex(int index);
    // The toolkit half reports the tab the user chose here.
    void pageSelected(int index);

    TRect clientArea() const override;
    bool takesFocus() const override { return true; }

private:
    friend class TTabSheet;
    void addPage(TTabSheet *page);
    TNativePageControl *nativePages() const;

    std::vector<TTabSheet *> m_pages;
    int m_active = -1;
};
