/*
 * Paints a panel from the outside in: background, sunken edge, raised bevel, coloured band and
 * caption. One rectangle shrinks as the edges are drawn, so the order of the steps decides where
 * each lands. For a screen reader the panel changes its nature with its text, which is looked up
 * at each query and not fixed when the interface is made.
 */
#include "platform/panel.h"

#include "platform/qt/accessible.h"
#include "platform/qt/control.h"
#include "platform/qt/paint.h"

#include <QPainter>

namespace {

// Static text while the panel shows a caption; a plain container otherwise.
class PanelAccessible : public CaptionAccessible {
public:
    using CaptionAccessible::CaptionAccessible;

    QAccessible::Role role() const override
    {
        // An interface that is no longer valid takes the plain role, and the validity test comes
        // first so that the control isn't touched in that case.
        return !isValid() || control()->text().empty() ? ControlAccessible::role() : CaptionAccessible::role();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is withheld under the same condition as the static text role, so the
        // two answers agree.
        if (type == QAccessible::TextInterface && (!isValid() || control()->text().empty()))
            return nullptr;
        return CaptionAccessible::interface_cast(type);
    }
};

class QtPanel final : public QtControl<TNativeControl> {
public:
    explicit QtPanel(TPanel &panel) : QtControl(panel), m_panel(panel) {}

    QAccessibleInterface *createAccessible() override { return new PanelAccessible(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBackground(painter);
        QRect r = rect();
        if (m_panel.sunkenEdge()) {
            DrawSunkenEdge(painter, r);
            // The sunken edge is two pixels deep and the bevel below one, so a panel with both has
            // its band start three pixels in.
            r.adjust(2, 2, -2, -2);
        }
        if (m_panel.bevelOuter() == TBevel::Raised) {
            DrawRaisedBevel(painter, r);
            r.adjust(1, 1, -1, -1);
        }
        // The band inside the edge, where it has a colour of its own.
        if (const int band = m_panel.borderWidth(); band > 0 && m_panel.borderColor() != m_panel.color()) {
            const QColor color = ToQColor(m_panel.borderColor());
            // Top and bottom strips span the full width and the side strips fit between them. In a
            // rectangle of 100 by 50 at the origin a band of 3 fills rows 0 to 2 and 47 to 49,
            // with sides 44 high; the + 1 is there because bottom() and right() are the last pixel
            // inside.
            painter.fillRect(r.left(), r.top(), r.width(), band, color);
            painter.fillRect(r.left(), r.bottom() - band + 1, r.width(), band, color);
            painter.fillRect(r.left(), r.top() + band, band, r.height() - 2 * band, color);
            painter.fillRect(r.right() - band + 1, r.top() + band, band, r.height() - 2 * band, color);
        }
        if (m_panel.caption().empty())
            return;
        const TRect client = m_panel.clientArea();
        const QRect area(client.left, client.top, client.width, client.height);
        // TextDontClip lets the text run past its rectangle, so this clip is what keeps a long
        // caption off the edges and the band.
        painter.setClipRect(area);
        painter.setFont(ToQFont(m_panel.controlFont()));
        painter.setPen(ToQColor(m_panel.controlFont().color));
        // The caption is centred in the client area, not in what is left of `r`.
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ToQString(m_panel.caption()));
    }

private:
    TPanel &m_panel;
};

} // namespace

std::unique_ptr<TNativeControl> native::MakePanel(TPanel &panel)
{
    return std::make_unique<QtPanel>(panel);
}
