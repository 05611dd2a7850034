#pragma once

// The toolkit's half of each control, and the factories each toolkit's
// folder defines. Only the layer includes this; the lesson never sees it.

#include "platform/color.h"
#include "platform/types.h"

#include <memory>

class TBitBtn;
class TControl;
class TForm;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TTabSheet;
class TTimer;

// A control's window or widget. The control keeps every setting; its native
// half is told what changed and draws and reports it.
class TNativeControl {
public:
    virtual ~TNativeControl() = default;

    // Bounds in the parent's coordinates.
    virtual void boundsChanged(const TRect &bounds) = 0;
    virtual void enabledChanged() {}
    virtual void visibleChanged() {}
    // Colour, font, background, frame or alignment.
    virtual void appearanceChanged() {}
    // A caption that was `before`.
    virtual void textChanged(const String &before) { (void)before; }
    virtual void descriptionChanged() {}
    virtual void selectedChanged() {}
    // The label that names the control was set or changed its caption.
    virtual void labelChanged() {}
    // The role or the name the program gave the control for a screen reader.
    virtual void roleChanged() {}
    virtual void accessibleNameChanged() {}
    // True while the focus is on this control or inside it.
    virtual bool focusWithin() const { return false; }
    virtual void takeFocus() {}
};

class TNativeMemo : public TNativeControl {
public:
    // The lines were replaced; `showEnd` keeps the last one in view.
    virtual void linesChanged(bool showEnd) = 0;
    // A line was added at the end, or the last one changed, and the end is
    // kept in view: a toolkit that can show that without setting all the
    // text again does so.
    virtual void lineAdded() { linesChanged(true); }
    virtual void lastLineChanged() { linesChanged(true); }
    // Read-only, scroll bars or word wrap.
    virtual void optionsChanged() = 0;
};

class TNativeBitBtn : public TNativeControl {
public:
    // Presses the button as a click would: nothing while it is disabled.
    virtual void click() = 0;
    virtual void glyphChanged() = 0;
};

class TNativePageControl : public TNativeControl {
public:
    virtual void pageAdded(TTabSheet &page) = 0;
    virtual void activePageChanged() = 0;
    // Where the pages go, in the page control's coordinates.
    virtual TRect pageArea() const = 0;
};

class TNativeForm : public TNativeControl {
public:
    virtual void clientSizeChanged() = 0;
    virtual void iconChanged() = 0;
    // The controls that take the focus, in the order Tab visits them.
    virtual void tabOrderChanged(const std::vector<TControl *> &order) = 0;
    // The window itself takes the focus, no control in it.
    virtual void focusWindow() = 0;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
    virtual bool windowShown() const = 0;
    virtual void announce(const String &text) = 0;
};

class TNativeTimer {
public:
    virtual ~TNativeTimer() = default;
    // Ticks every `interval` ms until stopped; false if the toolkit refused.
    virtual bool start(int interval) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

namespace native {

// The look this desktop asks for, given whether the program asks for a
// high-contrast one.
TContrast DesktopContrast(bool requested);

std::unique_ptr<TNativeControl> MakePanel(TPanel &panel);
std::unique_ptr<TNativeControl> MakeLabel(TLabel &label);
std::unique_ptr<TNativeMemo> MakeMemo(TMemo &memo);
std::unique_ptr<TNativeBitBtn> MakeBitBtn(TBitBtn &button);
std::unique_ptr<TNativePageControl> MakePageControl(TPageControl &pages);
std::unique_ptr<TNativeControl> MakeTabSheet(TTabSheet &page);
std::unique_ptr<TNativeForm> MakeForm(TForm &form);
std::unique_ptr<TNativeTimer> MakeTimer(TTimer &timer);

} // namespace native
