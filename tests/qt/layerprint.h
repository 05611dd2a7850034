#pragma once

// What the Qt tests share to read the layer's values: how a failed compare
// prints a rectangle or a colour, and lists of text in the toolkit's words.

#include "platform/color.h"
#include "platform/qt/widget.h"
#include "platform/types.h"

#include <QByteArray>
#include <QRect>
#include <QStringList>
#include <QTest>

// Found by argument-dependent lookup from QCOMPARE.
inline char *toString(const TRect &r)
{
    return qstrdup(QByteArray("TRect(" + QByteArray::number(r.left) + ", " + QByteArray::number(r.top) + ", "
                              + QByteArray::number(r.width) + " x " + QByteArray::number(r.height) + ")")
                       .constData());
}

inline char *toString(TColor color)
{
    if (color.isSystem())
        return qstrdup(QByteArray("system colour " + QByteArray::number(int(color.system()))).constData());
    return qstrdup(QByteArray("Rgb(" + QByteArray::number(color.red()) + ", " + QByteArray::number(color.green())
                              + ", " + QByteArray::number(color.blue()) + ")")
                       .constData());
}

inline TStrings FromQStringList(const QStringList &list)
{
    TStrings result;
    for (const QString &item : list)
        result.push_back(FromQString(item));
    return result;
}

inline QRect ToQRect(const TRect &r)
{
    return QRect(r.left, r.top, r.width, r.height);
}
