#pragma once

// The message loop of the layer's Win32 half (application.cpp).

#include <windows.h>

namespace win32 {

// The message loop hands each message here first; true when it was used
// (the keyboard of the layer's windows and of dialogs).
bool PreTranslate(MSG &message);

// Something the message loop waits for beside the messages.
class Waitable {
public:
    virtual HANDLE waitHandle() const = 0;
    virtual void signalled() = 0;

protected:
    ~Waitable() = default;
};
void AddWaitable(Waitable *waitable);
void RemoveWaitable(Waitable *waitable);

enum class Pumped { Handled, TimedOut, Quit };
// Waits up to `timeoutMs` (INFINITE: for ever) for a message or a waitable,
// and handles one. On WM_QUIT the exit code is kept for run().
Pumped PumpOne(DWORD timeoutMs);

} // namespace win32
