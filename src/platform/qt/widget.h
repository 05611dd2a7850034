#pragma once

// The Qt widgets behind the layer's controls, for the Qt half itself and for
// tests and tools that look at pixels, keys or the accessible tree.

#include "platform/control.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QStyle;
class QTabBar;
class QWidget;
class TMemo;
class TPageControl;

inline QString ToQString(const String &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

inline String FromQString(const QString &text)
{
    return text.toStdU16String();
}

QStringList ToQStringList(const TStrings &list);
QColor ToQColor(TColor color);
QFont ToQFont(const TFont &font);
// The toolkit's palette in the look in force: the style's own, or in high
// contrast the layer's system colours.
QPalette LookPalette(const QStyle *style);
// The installed family that stands in for `requested`; resolved once per name.
QString ResolveFontFamily(const String &requested);

// The widget a control is drawn in.
QWidget *QtWidget(const TControl *control);
// The widget that takes the keyboard focus for a control: a toolkit button
// or text box inside it, or none.
QWidget *QtFocusWidget(const TControl *control);
// The widget a screen reader knows a control by: its own, or a toolkit
// widget inside it that does the reading.
QWidget *QtAccessibleWidget(const TControl *control);
// The control drawn in `widget`, if it is one of the layer's.
TControl *QtControlOf(const QWidget *widget);
QPlainTextEdit *QtEditor(const TMemo *memo);
QTabBar *QtTabBar(const TPageControl *pages);
