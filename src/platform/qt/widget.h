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

// What the widget a control is drawn in tells of it, whatever the kind of
// control: the accessors below read it, so that what reads the widgets
// (the screen reader's interfaces, tests, tools) needs no more of them.
// Every QtControlWidget (qt/control.h) is one.
class QtControlFace {
public:
    TControl &control() const { return m_control; }
    // The widget that takes the keyboard focus for the control, if any.
    QWidget *focusTarget() const { return m_focusTarget; }
    // The widget a screen reader knows the control by.
    QWidget *accessibleWidget() const { return m_accessibleWidget; }

protected:
    // `widget` is the one the control is drawn in.
    QtControlFace(TControl &control, QWidget *widget) : m_control(control), m_accessibleWidget(widget) {}
    ~QtControlFace() = default;
    // A toolkit widget inside that takes the focus, or does the reading.
    void setFocusTarget(QWidget *target) { m_focusTarget = target; }
    void setAccessibleWidget(QWidget *reader) { m_accessibleWidget = reader; }

private:
    TControl &m_control;
    QWidget *m_focusTarget = nullptr;
    QWidget *m_accessibleWidget;
};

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
