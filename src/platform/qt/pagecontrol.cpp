#include "platform/pagecontrol.h"

#include "platform/accessible.h"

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
        const bool back = event->key() == Qt::Key_Backtab
                          || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && count() > 0) {
            setCurrentIndex((currentIndex() + (back ? count() - 1 : 1)) % count());
            return;
        }
        QTabBar::keyPressEvent(event);
    }
};

} // namespace

TTabSheet::TTabSheet(TPageControl *pages, const QString &caption) : TControl(pages), m_caption(caption)
{
    pages->addPage(this);
}

// A page is a pane named by its tab.
QAccessibleInterface *TTabSheet::createAccessible()
{
    return new ControlAccessible(this, QAccessible::Pane, m_caption);
}

TPageControl::TPageControl(TControl *parent) : TControl(parent), m_tabs(new PageTabs(this))
{
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    m_tabs->setGeometry(2, 0, 0, TabStripHeight);
    QObject::connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        for (int i = 0; i < pageCount(); ++i)
            page(i)->setVisible(i == index);
    });
}

void TPageControl::addPage(TTabSheet *sheet)
{
    m_pages.push_back(sheet);
    sheet->setVisible(pageCount() == 1);
    m_tabs->addTab(sheet->caption());
    sheet->setAlign(TAlign::Client);
}

int TPageControl::activePageIndex() const
{
    return m_tabs->currentIndex();
}

void TPageControl::setActivePageIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

QRect TPageControl::clientArea() const
{
    return QRect(PageBorder, PageTop, width() - 2 * PageBorder, height() - PageTop - PageBorder);
}

QWidget *TPageControl::focusTarget()
{
    return m_tabs;
}

void TPageControl::resizeEvent(QResizeEvent *event)
{
    m_tabs->setGeometry(2, 0, width() - 4, TabStripHeight);
    TControl::resizeEvent(event);
}

void TPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, TabStripHeight - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabs->sizeHint();
    frame.selectedTabRect = m_tabs->tabRect(m_tabs->currentIndex()).translated(m_tabs->pos());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}
