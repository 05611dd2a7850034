#pragma once

// How the layer's windows reach a screen reader. The system reads each
// window by its class and text (a label's text is its caption); what it
// cannot know - a label's name for the control it names, a list item's
// role and selected state, a description - is annotated on the window
// (Dynamic Annotation, oleacc). Nothing is loaded until a screen reader
// first asks, or the desktop says one runs.

#include "platform/control.h"

#include <windows.h>

namespace win32 {

// Annotates `window` with `control`'s name, role, state and description.
void Describe(HWND window, const TControl &control);
// A screen reader has asked a window of the layer for its accessible object.
void AccessibleObjectAsked();
// Has a listening screen reader say `text` now (a UI Automation
// notification, where the system has them).
void Announce(HWND window, const String &text);

} // namespace win32
