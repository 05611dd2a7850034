/*
 * Holds the drawing shared by self-painted controls, with bevels built from one-pixel rings in
 * system colours, and reads pictures by file suffix.
 */
#include "platform/qt/paint.h"

#include "platform/color.h"
#include "platform/qt/widget.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// The second colour is drawn last, so it wins the bottom-left and top-right corners that both
// pairs of lines touch.
void DrawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void DrawRaisedBevel(QPainter &painter, const QRect &r)
{
    DrawEdge(painter, r, ToQColor(clBtnHighlight), ToQColor(clBtnShadow));
}

void DrawSunkenEdge(QPainter &painter, const QRect &r)
{
    DrawEdge(painter, r, ToQColor(clBtnShadow), ToQColor(clBtnHighlight));
    // The second ring lies one pixel inside the first, so callers must shrink their rectangle by
    // two pixels to stay clear of the edge.
    DrawEdge(painter, r.adjusted(1, 1, -1, -1), ToQColor(cl3DDkShadow), ToQColor(clBtnFace));
}

void DrawEmbossedText(QPainter &painter, const QRect &r, int flags, const QString &text)
{
    painter.setPen(ToQColor(clBtnHighlight));
    // The highlight goes first, so the shadow text covers it where they overlap.
    painter.drawText(r.translated(1, 1), flags, text);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawText(r, flags, text);
}

QImage ReadPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // With detection off, a file whose content doesn't match its suffix yields a null image.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
