#pragma once

// Answers the program's input dialogs through their real controls: each time a
// prompt opens, the next scripted answer is typed into its edit box and the
// named button (or key) is used. What each prompt showed when it opened is
// kept, so a test can check the text it came back with.

#include "platform/dialogs.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QString>

#include <deque>
#include <functional>

// The prompt that is open now, as the toolkit shows it: a top-level dialog
// named "InputQuery", the innermost one if several are open.
inline QDialog *openPrompt()
{
    const auto isPrompt = [](QWidget *window) {
        return qobject_cast<QDialog *>(window) && window->isVisible() && window->objectName() == u"InputQuery";
    };
    if (QWidget *modal = QApplication::activeModalWidget(); modal && isPrompt(modal))
        return static_cast<QDialog *>(modal);
    QDialog *found = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (isPrompt(window))
            found = static_cast<QDialog *>(window);
    return found;
}

class DialogScript {
public:
    using Action = TPromptAccess::Action;

    struct Answer {
        QString text;
        Action action = Action::Ok;
    };

    struct Seen {
        QString title;
        QString prompt;
        QString initialText;
        QString selectedText;
        bool editFocused = false;
        int maxLength = 0;
    };

    DialogScript()
    {
        SetPromptWatcher([this](TPromptAccess &prompt) { answer(prompt); });
    }
    ~DialogScript() { SetPromptWatcher({}); }
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    void ok(const QString &text) { answers.push_back({text, Action::Ok}); }
    void then(const QString &text, Action action) { answers.push_back({text, action}); }
    void cancel() { answers.push_back({QString(), Action::Cancel}); }

    std::deque<Answer> answers;
    QList<Seen> seen;
    // Prompts that opened with no scripted answer left; a test expects none.
    int unscripted = 0;
    // Called while a prompt is open, before it is answered, with its dialog.
    std::function<void(QDialog *)> whileOpen;

private:
    // Called by the prompt once it is shown and active, its edit box focused.
    void answer(TPromptAccess &prompt)
    {
        seen.append({ToQString(prompt.caption()), ToQString(prompt.prompt()), ToQString(prompt.text()),
                     ToQString(prompt.selectedText()), prompt.editFocused(), prompt.maxLength()});
        if (whileOpen)
            whileOpen(openPrompt());
        prompt.selectAll();
        if (answers.empty()) {
            // Nothing left to say: end the prompt rather than hang the test.
            ++unscripted;
            prompt.type(u"1");
            prompt.answer(Action::Ok);
            return;
        }
        const Answer next = answers.front();
        answers.pop_front();
        prompt.type(FromQString(next.text));
        prompt.answer(next.action);
    }
};
