#include "platform/label.h"

#include "platform/paint.h"

#include <QPainter>

TLabel::TLabel(TControl *parent) : TControl(parent) {}

void TLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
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
