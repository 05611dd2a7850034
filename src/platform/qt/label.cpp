#include "platform/label.h"

#include "platform/accessible.h"
#include "platform/paint.h"

#include <QPainter>

TLabel::TLabel(TControl *parent) : TControl(parent) {}

namespace {

// A label: static text that may name another control.
class LabelAccessible : public CaptionAccessible {
public:
    explicit LabelAccessible(TLabel *label) : CaptionAccessible(label, QAccessible::StaticText) {}

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = CaptionAccessible::relations(match);
        if (!isValid())
            return found;
        auto *label = static_cast<TLabel *>(control());
        if ((match & QAccessible::Labelled) && label->focusControl())
            found.append({QAccessible::queryAccessibleInterface(label->focusControl()->accessibleWidget()),
                          QAccessible::Labelled});
        return found;
    }
};

} // namespace

void TLabel::setCaption(const QString &caption)
{
    // The control it names takes the new words as its name.
    if (ChangeCaption(this, m_caption, caption) && m_focusControl)
        m_focusControl->setLabel(this);
}

void TLabel::setFocusControl(TControl *control)
{
    m_focusControl = control;
    if (control)
        control->setLabel(this);
}

QAccessibleInterface *TLabel::createAccessible()
{
    return new LabelAccessible(this);
}

void TLabel::setAlignment(Qt::Alignment horizontal)
{
    m_alignment = horizontal;
    update();
}

int TLabel::autoHeight() const
{
    if (align() == TAlign::Top || align() == TAlign::Bottom)
        return controlFont().textHeight();
    return -1;
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setFont(controlFont().toQFont());
    const int flags = int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine;
    if (!isEnabled()) {
        drawEmbossedText(painter, rect(), flags, m_caption);
        return;
    }
    painter.setPen(controlFont().color.toQColor());
    painter.drawText(rect(), flags, m_caption);
}
