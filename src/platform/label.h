#pragma once

#include "platform/control.h"

// A line of text drawn at the top of the label. A label docked to the top or
// bottom takes the height of its text. A disabled label shows its text
// embossed in the desktop's shadow and highlight colours. A screen reader
// reads it as static text, disabled or not.
class TLabel : public TControl {
public:
    explicit TLabel(TControl *parent);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setAlignment(Qt::Alignment horizontal);
    void setTransparent(bool on) { setParentBackground(on); }
    // The control this label names, for a screen reader.
    void setFocusControl(TControl *control);
    TControl *focusControl() const { return m_focusControl; }

    QString text() const override { return m_caption; }
    QAccessibleInterface *createAccessible() override;

protected:
    int autoHeight() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QPointer<TControl> m_focusControl;
};
