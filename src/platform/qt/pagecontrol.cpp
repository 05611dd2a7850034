/*
 * Draws a page control as a tab strip above a framed page area. A user's choice of tab travels
 * from the tab bar's currentChanged signal to pageSelected(); a change made in the layer comes
 * back through activePageChanged(). Both directions use the index alone, so tabs must stand in the
 * same order as the pages. The geometry constants are shared by the tab strip, the page area and
 * the painted frame, and have to be changed together.
 */
#include "platform/pagecontrol.h"

#include "platform/qt/accessible.h"
#include "platform/qt/control.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace {

constexpr int TabStripHeight = 22;
constexpr int PageTop = 24;
constexpr int PageBorder = 4;

// Tabs that also turn the pages with Ctrl+Tab and Ctrl+Shift+Tab.
class PageTabs : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift held is accepted as
        // well.
        const bool back = event->key() == Qt::Key_Backtab
                          || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        // Requiring at least one tab keeps the remainder below from dividing by zero.
        if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && count() > 0) {
            // Going back adds count() - 1 so the sum never turns negative: from tab 0 of 3, back
            // gives (0 + 2) % 3 = 2, and forward from 2 gives 0.
            setCurrentIndex((currentIndex() + (back ? count() - 1 : 1)) % count());
            return;
        }
        QTabBar::keyPressEvent(event);
    }
};

// A page is a pane named by its tab.
class QtTabSheet final : public QtControl<TNativeControl> {
public:
    explicit QtTabSheet(TTabSheet &page) : QtControl(page), m_page(page) {}

    QAccessibleInterface *createAccessible() override
    {
        return new ControlAccessible(this, QAccessible::Pane, ToQString(m_page.caption()));
    }

private:
    TTabSheet &m_page;
};

class QtPageControl final : public QtControl<TNativePageControl> {
public:
    explicit QtPageControl(TPageControl &pages) : QtControl(pages), m_pages(pages), m_tabs(new PageTabs(this))
    {
        m_tabs->setDrawBase(false);
        m_tabs->setExpanding(false);
        m_tabs->setFocusPolicy(Qt::StrongFocus);
        // The width stays zero until boundsChanged() supplies the real one.
        m_tabs->setGeometry(2, 0, 0, TabStripHeight);
        setFocusTarget(m_tabs);
        // Setting the index from code emits this signal too, if the index really changes, so
        // pageSelected() also runs after activePageChanged() has moved the tabs.
        QObject::connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { m_pages.pageSelected(index); });
    }


    void pageAdded(TTabSheet &page) override
    {
        // Adding the first tab makes it current and would emit currentChanged; blocking the signal
        // keeps pageSelected() from running while pages are still being added.
        QSignalBlocker quiet(m_tabs);
        m_tabs->addTab(ToQString(page.caption()));
    }

    void activePageChanged() override { m_tabs->setCurrentIndex(m_pages.activePageIndex()); }

    TRect pageArea() const override
    {
        // A control of 300 by 200 leaves a page at (4, 24) measuring 292 by 172.
        return {PageBorder, PageTop, width() - 2 * PageBorder, height() - PageTop - PageBorder};
    }

    void boundsChanged(const TRect &bounds) override
    {
        QtControl::boundsChanged(bounds);
        // Two pixels are left free on both sides of the strip.
        m_tabs->setGeometry(2, 0, bounds.width - 4, TabStripHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBackground(painter);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts at row 21, the last row of the 22-pixel strip, so the tabs and the page
        // edge overlap by a pixel.
        frame.rect = rect().adjusted(0, TabStripHeight - 1, 0, 0);
        frame.shape = QTabBar::RoundedNorth;
        frame.tabBarSize = m_tabs->sizeHint();
        // tabRect() is in the tab bar's coordinates; the shift brings it into this widget's, where
        // the frame is drawn.
        frame.selectedTabRect = m_tabs->tabRect(m_tabs->currentIndex()).translated(m_tabs->pos());
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }

private:
    TPageControl &m_pages;
    PageTabs *m_tabs;
};

} // namespace

std::unique_ptr<TNativeControl> native::MakeTabSheet(TTabSheet &page)
{
    return std::make_unique<QtTabSheet>(page);
}

std::unique_ptr<TNativePageControl> native::MakePageControl(TPageControl &pages)
{
    return std::make_unique<QtPageControl>(pages);
}
