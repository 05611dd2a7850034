#pragma once

#include "platform/control.h"

class TNativeBitBtn;

// A push button with a 24 x 24 picture left of its caption. The picture's
// bottom-left pixel colour is transparent; a disabled button keeps the
// picture's place empty so its caption stays put.
class TBitBtn : public TControl {
public:
    explicit TBitBtn(TControl *parent);

    void setCaption(const String &caption);
    const String &caption() const { return m_caption; }
    // `name` is the picture's resource name ("start" for the glyph of that name).
    void setGlyph(const String &name);
    const String &glyph() const { return m_glyph; }
    TNotifyEvent OnClick;

    // Presses the button, as the mouse or the keyboard does: its toolkit
    // button is clicked, which runs OnClick. Nothing while disabled.
    void click();
    // The toolkit half reports a press here.
    void clicked();
    // The button the arrow keys move to among the enabled buttons that share
    // this one's parent; itself when there is no other.
    TBitBtn *neighbour(bool forward);

    bool takesFocus() const override { return true; }
    String text() const override { return m_caption; }

private:
    TNativeBitBtn *nativeButton() const;

    String m_caption;
    String m_glyph;
};
