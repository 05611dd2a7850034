#pragma once

#include "platform/control.h"

// A line of text drawn at the top of the label. A label docked to the top or
// bottom takes the height of its text. A disabled label shows its text
// embossed in the desktop's shadow and highlight colours. A screen reader
// reads it as static text, disabled or not.
class TLabel : public TControl {
public:
    explicit TLabel(TControl *parent);

    void setCaption(const String &caption);
    const String &caption() const { return m_caption; }
    void setAlignment(TAlignment alignment);
    TAlignment alignment() const { return m_alignment; }
    void setTransparent(bool on) { setParentBackground(on); }
    bool transparent() const { return parentBackground(); }
    // The control this label names, for a screen reader. Either going
    // leaves the other unlinked.
    void setFocusControl(TControl *control) { nameControl(control); }
    TControl *focusControl() const { return namedControl(); }

    String text() const override { return m_caption; }
    int autoHeight() const override;

private:
    String m_caption;
    TAlignment m_alignment = TAlignment::Left;
};
