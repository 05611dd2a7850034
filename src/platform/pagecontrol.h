#pragma once

#include "platform/control.h"

class QTabBar;

class TPageControl;

class TTabSheet : public TControl {
public:
    TTabSheet(TPageControl *pages, const QString &caption);
    QString caption() const { return m_caption; }
    QAccessibleInterface *createAccessible() override;

private:
    QString m_caption;
};

// Pages with tabs along the top; one page shows at a time.
class TPageControl : public TControl {
public:
    explicit TPageControl(TControl *parent);

    int pageCount() const { return int(m_pages.size()); }
    TTabSheet *page(int index) const { return m_pages.at(size_t(index)); }
    int activePageIndex() const;
    void setActivePageIndex(int index);

    QRect clientArea() const override;
    QWidget *focusTarget() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TTabSheet;
    void addPage(TTabSheet *page);

    QTabBar *m_tabs;
    std::vector<TTabSheet *> m_pages;
};
