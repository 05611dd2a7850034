#pragma once

#include "platform/types.h"

#include <functional>

// Asks for one line of text in a modal dialog titled `caption`, with `prompt`
// beside the edit box. The box starts with `value`, all of it selected, and
// takes 255 characters at most. OK stores the text in `value` and returns
// true; Cancel, Esc or the close box return false and leave `value` alone.
bool InputQuery(const String &caption, const String &prompt, String &value);

// An error box over the active window, with the program's name as its title.
void ShowErrorMessage(const String &text);

// Held by each home's prompt and error box while it is open. Until the last
// is closed, the windows behind take no presses: not the user's, whom the
// toolkit keeps out, nor an accessibility client's action or a script's.
class TModalScope {
public:
    TModalScope();
    ~TModalScope();
    TModalScope(const TModalScope &) = delete;
    TModalScope &operator=(const TModalScope &) = delete;

    static bool open();
};

// An open prompt as a test answers it: through its real controls.
class TPromptAccess {
public:
    enum class Action { Ok, Cancel, Escape, Enter, Close };

    virtual String caption() const = 0;
    virtual String prompt() const = 0;
    virtual String text() const = 0;
    virtual String selectedText() const = 0;
    virtual bool editFocused() const = 0;
    virtual int maxLength() const = 0;
    // Replaces the selection with `text`, as typed; empty deletes it.
    virtual void type(const String &text) = 0;
    virtual void selectAll() = 0;
    virtual void answer(Action action) = 0;

protected:
    ~TPromptAccess() = default;
};

// Hands every prompt to `watcher` once it is shown and has the focus, from
// inside its modal loop. Empty: prompts wait for the user. For tests.
void SetPromptWatcher(std::function<void(TPromptAccess &)> watcher);
