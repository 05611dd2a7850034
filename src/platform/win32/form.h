#pragma once

// The layer's top-level windows: the focus inside them and what is made
// before one is first shown.

#include <windows.h>

namespace win32 {

// The focus inside a top-level window, kept while another window is active
// (form.cpp).
HWND FocusedIn(HWND topLevel);
void FocusInside(HWND topLevel, HWND target);
// The window a dialog or message box belongs to: the active one, else the
// layer's first window that is shown (form.cpp).
HWND OwnerWindow();
// Tab and Shift+Tab in a form: the next control of its tab order.
bool FormTabKey(HWND topLevel, const MSG &message);
// Shows the keyboard cues (focus rectangles) of a window, as the keyboard is used.
void ShowKeyboardCues(HWND window);

// The EDITs of the memos in `topLevel` made, before it is first shown; a
// memo in a window not yet shown waits for this (memo.cpp).
void MakeWaitingMemos(HWND topLevel);

// The prompt of `owner` made soon, hidden, once its first paint is on the
// screen, so that a question later only shows it (dialogs.cpp).
void PreparePrompt(HWND owner);

} // namespace win32
