#pragma once

#include "platform/control.h"

class TNativeForm;

// The top-level window: fixed client size, a close box only, centred on the
// whole desktop when first shown.
class TForm : public TControl {
public:
    TForm();
    ~TForm() override;

    void setCaption(const String &caption);
    const String &caption() const { return m_caption; }
    void setClientSize(int width, int height);
    // The program's icon by resource name; the desktop picks the size it shows.
    void setIcon(const String &name);
    const String &icon() const { return m_icon; }
    // Links the focus of all controls in their tab order.
    void updateTabOrder();
    // Where Tab (`forward`) or Shift+Tab takes the focus: the next control
    // in tab order that can take it now, round from the last to the first;
    // from the window itself, the first or the last. None when no control
    // can take it.
    TControl *nextFocus(bool forward);
    // Gives the keyboard focus to `control`, or to the window itself.
    void setActiveControl(TControl *control);
    // The control with the keyboard focus, if any.
    TControl *activeControl();
    // Where the focus goes when it leaves a disabled control.
    void focusWindow();

    void show();
    void close();
    bool shown() const;

    // What one event announces is said together, in order.
    void announce(const String &text) override;

    String text() const override { return m_caption; }

    // The look changed between standard and high contrast (see Contrast()):
    // the program sets its colours again.
    TNotifyEvent OnContrastChange;
    // The desktop's colours or its contrast setting changed. The toolkit's
    // half calls this, then repaints.
    void systemColorsChanged();

protected:
    // A control inside was disabled while it had the focus: the window keeps
    // it, so the next Tab starts again from the first control.
    void reclaimFocus() override { focusWindow(); }

private:
    TNativeForm *nativeForm() const;

    String m_caption;
    String m_icon;
    TContrast m_contrast = Contrast(); // the look the controls were last given
};
