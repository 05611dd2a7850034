#pragma once

// What the widgets of the layer's Qt half share: the control they draw, the
// geometry, enabled state, font and background it sets, and what a screen
// reader is told when it changes.

#include "platform/control.h"
#include "platform/native.h"
#include "platform/qt/widget.h"

#include <QWidget>

class QAccessibleInterface;

class QtControlWidget : public QWidget, public QtControlFace {
public:
    QtControlWidget(TControl &control, Qt::WindowFlags flags = {});
    ~QtControlWidget() override;

    // The interface through which a screen reader reads this control; asked
    // for only when one is listening.
    virtual QAccessibleInterface *createAccessible();

protected:
    // A toolkit widget that does this control's work and covers all of it.
    void setInner(QWidget *inner);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintBackground(QPainter &painter);

    void applyBounds(const TRect &bounds);
    void applyEnabled();
    void applyAppearance();
    // A caption changed: redrawn, and a listening screen reader is told (the
    // text, and the name unless a label names the control).
    void applyText(const String &before);
    void applyDescription();
    void applySelected();
    void applyLabel();
    // The interface reads the role and the name as they are; a listening
    // screen reader is told that they changed.
    void applyRole();
    void applyAccessibleName();
    bool focusInside() const;
    void giveFocus(Qt::FocusReason reason);

private:
    QWidget *m_inner = nullptr;
};

// A control's widget and its native half in one.
template <class Native>
class QtControl : public QtControlWidget, public Native {
public:
    using QtControlWidget::QtControlWidget;

    void boundsChanged(const TRect &bounds) override { applyBounds(bounds); }
    void enabledChanged() override { applyEnabled(); }
    void visibleChanged() override { setVisible(control().visible()); }
    void appearanceChanged() override { applyAppearance(); }
    void textChanged(const String &before) override { applyText(before); }
    void descriptionChanged() override { applyDescription(); }
    void selectedChanged() override { applySelected(); }
    void labelChanged() override { applyLabel(); }
    void roleChanged() override { applyRole(); }
    void accessibleNameChanged() override { applyAccessibleName(); }
    bool focusWithin() const override { return focusInside(); }
    void takeFocus() override { giveFocus(Qt::OtherFocusReason); }
};
