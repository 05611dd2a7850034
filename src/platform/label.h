#pragma once

#include "platform/control.h"

// A line of text drawn at the top of the label. A label docked to the top or
// bottom takes the height of its text. A disabled label shows its text
// embossed in the desktop's shadow and highlight colours. A screen reader
// reads it as static text, disabled or not.
class TLabel : public TControl {
public:
    explicit TLabel(TControl *parent);
    ~TLabel() override;

    void setCaption(const String &caption);
    const String &caption() const { return m_caption; }
    void setAlignment(TAlignment alignment);
    TAlignment alignment() const { return m_alignment; }
    void setTransparent(bool on) { setParentBackground(on); }
    bool transparent() const { return parentBackground(); }
    // The control this label names, for a screen reader.
    void setFocusControl(TControl *control);
    TControl *focusControl() const { return m_focusControl; }

    String text() const override { return m_caption; }
    int autoHeight() const override;

private:
    friend class TControl;
    String m_caption;
    TAlignment m_alignment = TAlignment::Left;
    TControl *m_focusControl = nullptr;
};
