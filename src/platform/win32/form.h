#pragma once

// The layer's top-level windows: the one a dialog belongs to, the keyboard
// cues, and what is made before one is first shown.

#include <windows.h>

namespace win32 {

// The window a dialog or message box belongs to: the active one, else the
// layer's first window that is shown (form.cpp).
HWND OwnerWindow();
// Shows the keyboard cues (focus rectangles) of a window, as the keyboard is used.
void ShowKeyboardCues(HWND window);

// The EDITs of the memos in `window` made, before it is first shown: those
// that show with it at once, the rest once the first frame is on the
// screen. A memo in a window not yet shown waits for this (memo.cpp).
void MakeWaitingMemos(HWND window);

// The prompt of `owner` made soon, hidden, once its first paint is on the
// screen, so that a question later only shows it (dialogs.cpp).
void PreparePrompt(HWND owner);

} // namespace win32
