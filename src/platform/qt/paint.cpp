#include "platform/paint.h"

#include "platform/color.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

namespace {

void drawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void drawRaisedBevel(QPainter &painter, const QRect &r)
{
    drawEdge(painter, r, clBtnHighlight.toQColor(), clBtnShadow.toQColor());
}

void drawSunkenEdge(QPainter &painter, const QRect &r)
{
    const QPalette palette = QGuiApplication::palette();
    drawEdge(painter, r, clBtnShadow.toQColor(), clBtnHighlight.toQColor());
    drawEdge(painter, r.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow), clBtnFace.toQColor());
}

void drawEmbossedText(QPainter &painter, const QRect &r, int flags, const QString &text)
{
    painter.setPen(clBtnHighlight.toQColor());
    painter.drawText(r.translated(1, 1), flags, text);
    painter.setPen(clBtnShadow.toQColor());
    painter.drawText(r, flags, text);
}

QImage ReadPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
