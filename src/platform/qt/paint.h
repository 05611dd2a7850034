#pragma once

#include <QImage>

class QPainter;
class QRect;
class QString;

// Drawing shared by the controls that paint themselves.
void DrawRaisedBevel(QPainter &painter, const QRect &r);
// The two-pixel edge of a sunken box: shadow and dark shadow above and left,
// highlight and face below and right.
void DrawSunkenEdge(QPainter &painter, const QRect &r);
// Text as a disabled label shows it: shadow over highlight, one pixel apart.
void DrawEmbossedText(QPainter &painter, const QRect &r, int flags, const QString &text);

// A picture read by the format its name gives. Not sniffing the content
// keeps the toolkit from loading every image-format plugin to ask each one.
QImage ReadPicture(const QString &path);
