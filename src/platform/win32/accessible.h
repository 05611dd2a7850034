#pragma once

// How the layer's windows reach a screen reader. The system reads each
// window by its class and text (a label's text is its caption); what it
// cannot know - a label's name for the control it names, a list item's
// role and selected state, a description - is annotated on the window
// (Dynamic Annotation, oleacc). Nothing is loaded until a screen reader
// first asks, or the desktop says one runs.

#include "platform/control.h"

#include <windows.h>

#include <vector>

namespace win32 {

// A drawn control, a part of its host's window: the control, its number
// among the host's parts and where it stands on the screen.
struct AccessiblePart {
    const TControl *control;
    long id;
    RECT screen;
};

// The host's answer to WM_GETOBJECT for its client area: the system's own
// object for the window, with the parts among its children, each read as its
// control says. 0 when it cannot be made; the system's answer then stands.
LRESULT AnswerClientObject(HWND host, std::vector<AccessiblePart> parts, WPARAM wParam);

// Annotates `window` with `control`'s name, role, state and description.
void Describe(HWND window, const TControl &control);
// A screen reader has asked a window of the layer for its accessible object.
void AccessibleObjectAsked();
// Has a listening screen reader say `text` now (a UI Automation
// notification, where the system has them).
void Announce(HWND window, const String &text);

} // namespace win32
