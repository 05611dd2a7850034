#pragma once

// A host window's accessible object: the system's own, with the drawn
// controls it hosts among its children.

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

} // namespace win32
