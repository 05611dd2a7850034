#include "platform/control.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

#include <exception>

void ShowErrorMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void Dispatch(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown error"));
    }
}

TControl::TControl(TControl *parent) : QWidget(parent), m_parent(parent)
{
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TControl::~TControl()
{
    for (TControl *child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        std::erase(m_parent->m_children, this);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    applyGeometry(QRect(left, top, width, height));
    setAnchors(m_anchors);
}

// Lays the children out at once, whether or not the control is shown yet:
// a hidden widget hears of its new size only when it is shown.
void TControl::applyGeometry(const QRect &r)
{
    const bool resized = r.size() != size();
    setGeometry(r);
    if (m_inner)
        m_inner->setGeometry(rect());
    if (resized)
        realign();
}

void TControl::setAlign(TAlign align)
{
    m_align = align;
    requestParentRealign();
}

void TControl::setAlignMargins(int left, int top, int right, int bottom)
{
    m_alignMargins = QMargins(left, top, right, bottom);
    requestParentRealign();
}

void TControl::setAnchors(int anchors)
{
    m_anchors = anchors;
    m_anchored = m_parent && anchors != (akLeft | akTop);
    if (m_anchored) {
        const QRect area = m_parent->clientArea();
        m_anchorGaps = QMargins(geometry().left() - area.left(), geometry().top() - area.top(),
                                area.right() - geometry().right(), area.bottom() - geometry().bottom());
    }
}

void TControl::setColor(TColor color)
{
    m_color = color;
    appearanceChanged();
    update();
}

void TControl::setParentBackground(bool on)
{
    m_parentBackground = on;
    update();
}

void TControl::setControlFont(const TFont &font)
{
    m_font = font;
    QWidget::setFont(font.toQFont());
    appearanceChanged();
    requestParentRealign();
    update();
}

void TControl::setEnabled(bool enabled)
{
    // A control that loses its enabled state while focused hands the focus to
    // the window itself, so the next Tab starts again from the first control.
    if (!enabled) {
        QWidget *focused = QApplication::focusWidget();
        if (focused && (focused == this || isAncestorOf(focused)))
            window()->setFocus(Qt::OtherFocusReason);
    }
    QWidget::setEnabled(enabled);
}

void TControl::requestParentRealign()
{
    if (m_parent)
        m_parent->realign();
}

void TControl::realign()
{
    if (m_realigning)
        return;
    m_realigning = true;
    QRect area = clientArea();
    auto sized = [](TControl *c) { return c->autoHeight() >= 0 ? c->autoHeight() : c->height(); };
    auto place = [&](TAlign which, auto &&layout) {
        for (TControl *c : m_children)
            if (c->m_align == which && !c->isWindow())
                c->applyGeometry(layout(c, c->m_alignMargins));
    };
    place(TAlign::Top, [&](TControl *c, QMargins m) {
        QRect r(area.left() + m.left(), area.top() + m.top(), area.width() - m.left() - m.right(), sized(c));
        area.setTop(r.bottom() + 1 + m.bottom());
        return r;
    });
    place(TAlign::Bottom, [&](TControl *c, QMargins m) {
        const int h = sized(c);
        QRect r(area.left() + m.left(), area.bottom() + 1 - m.bottom() - h, area.width() - m.left() - m.right(), h);
        area.setBottom(r.top() - 1 - m.top());
        return r;
    });
    place(TAlign::Left, [&](TControl *c, QMargins m) {
        QRect r(area.left() + m.left(), area.top() + m.top(), c->width(), area.height() - m.top() - m.bottom());
        area.setLeft(r.right() + 1 + m.right());
        return r;
    });
    place(TAlign::Right, [&](TControl *c, QMargins m) {
        QRect r(area.right() + 1 - m.right() - c->width(), area.top() + m.top(), c->width(),
                area.height() - m.top() - m.bottom());
        area.setRight(r.left() - 1 - m.left());
        return r;
    });
    place(TAlign::Client, [&](TControl *, QMargins m) { return area.marginsRemoved(m); });
    for (TControl *c : m_children)
        if (c->m_align == TAlign::None && c->m_anchored)
            c->placeAnchored(clientArea());
    m_realigning = false;
}

void TControl::placeAnchored(const QRect &area)
{
    QRect r = geometry();
    if (m_anchors & akRight) {
        const int right = area.right() - m_anchorGaps.right();
        if (m_anchors & akLeft)
            r.setRight(right);
        else
            r.moveRight(right);
    }
    if (m_anchors & akBottom) {
        const int bottom = area.bottom() - m_anchorGaps.bottom();
        if (m_anchors & akTop)
            r.setBottom(bottom);
        else
            r.moveBottom(bottom);
    }
    applyGeometry(r);
}

void TControl::paintBackground(QPainter &painter)
{
    if (!m_parentBackground)
        painter.fillRect(rect(), m_color.toQColor());
}

void TControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

void TControl::resizeEvent(QResizeEvent *)
{
    if (m_inner)
        m_inner->setGeometry(rect());
    realign();
}

void TControl::setInner(QWidget *inner)
{
    m_inner = inner;
    m_inner->setGeometry(rect());
}
