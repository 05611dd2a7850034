#include "platform/panel.h"

#include "platform/accessible.h"
#include "platform/paint.h"

#include <QPainter>

TPanel::TPanel(TControl *parent) : TControl(parent) {}

void TPanel::setBevelOuter(TBevel bevel)
{
    m_bevel = bevel;
    realign();
    update();
}

void TPanel::setSunkenEdge(bool on)
{
    m_sunkenEdge = on;
    realign();
    update();
}

void TPanel::setBorderWidth(int width)
{
    m_borderWidth = width;
    realign();
    update();
}

namespace {

// Static text while the panel shows a caption; a plain container otherwise.
class PanelAccessible : public CaptionAccessible {
public:
    using CaptionAccessible::CaptionAccessible;

    QAccessible::Role role() const override
    {
        return !isValid() || control()->text().isEmpty() ? ControlAccessible::role() : CaptionAccessible::role();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && (!isValid() || control()->text().isEmpty()))
            return nullptr;
        return CaptionAccessible::interface_cast(type);
    }
};

} // namespace

void TPanel::setCaption(const QString &caption)
{
    ChangeCaption(this, m_caption, caption);
}

QAccessibleInterface *TPanel::createAccessible()
{
    return new PanelAccessible(this);
}

int TPanel::frameWidth() const
{
    return (m_sunkenEdge ? 2 : 0) + (m_bevel == TBevel::Raised ? 1 : 0) + m_borderWidth;
}

QRect TPanel::clientArea() const
{
    const int f = frameWidth();
    return rect().adjusted(f, f, -f, -f);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    QRect r = rect();
    if (m_sunkenEdge) {
        drawSunkenEdge(painter, r);
        r.adjust(2, 2, -2, -2);
    }
    if (m_bevel == TBevel::Raised)
        drawRaisedBevel(painter, r);
    if (m_caption.isEmpty())
        return;
    const QRect area = clientArea();
    painter.setClipRect(area);
    painter.setFont(controlFont().toQFont());
    painter.setPen(controlFont().color.toQColor());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, m_caption);
}
