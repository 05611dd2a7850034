#pragma once

// How the layer's controls reach a screen reader: one interface for every
// control, built when a screen reader first asks for it, and the events that
// tell it of a change. Nothing is built or sent while none is listening.

#include "platform/control.h"

#include <QAccessibleWidget>

// Role, description, label relation and selected state as the control carries
// them; a control is named by its label. Decorations are left out of the
// children.
class ControlAccessible : public QAccessibleWidget {
public:
    // `widget` is the one a control of the layer is drawn in.
    explicit ControlAccessible(QWidget *widget, QAccessible::Role role = QAccessible::Client,
                               const QString &name = {});

    TControl *control() const { return m_control; }

    bool isValid() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QWidget *> children() const;
    // Whether the screen reader knows the control by this widget, not by a
    // toolkit widget inside it.
    bool readsOwnWidget() const;

    TControl *m_control;
};

// A control that shows a caption, read as static text named by it; named by a
// label instead, as a read-only field holding it. Either way the caption is
// its text, readable piece by piece.
class CaptionAccessible : public ControlAccessible, public QAccessibleTextInterface {
public:
    using ControlAccessible::ControlAccessible;

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface: the caption cannot be selected or edited.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
};

// Tells a listening screen reader of a change on `widget`.
void NotifyAccessible(QWidget *widget, QAccessible::Event event);
void NotifyTextChanged(QWidget *widget, const QString &before, const QString &after);
