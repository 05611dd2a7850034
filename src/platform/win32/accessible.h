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

template <class Function>
Function Find(HMODULE module, const char *name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

// What the system's reading of a window cannot know of its control.
struct Facts {
    String name; // empty: the window's own text
    String description;
    long role = 0; // 0: the system's
    long state = 0;
    bool hasState = false;
};
class ControlWindow;
class DrawnControl;
Facts FactsOf(const ControlWindow &window);
Facts FactsOf(const DrawnControl &part);

// Annotates the window with its control's name, role, state and description.
void Describe(const ControlWindow &window);
// A screen reader has asked a window of the layer for its accessible object.
void AccessibleObjectAsked();
// Has a listening screen reader say `text` now (a UI Automation
// notification, where the system has them).
void Announce(HWND window, const String &text);

} // namespace win32
