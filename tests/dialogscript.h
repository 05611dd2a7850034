#pragma once

// Answers the program's input dialogs through their real widgets: each time a
// dialog opens, the next scripted answer is typed into its edit box and the
// named button (or key) is used. What each dialog showed when it opened is
// kept, so a test can check the text it came back with.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>

// Types over the selected text one key at a time, so that any letter
// arrives as typed; what no key gives, such as a tab, is pasted.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    const bool typeable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() && !c.isSurrogate(); });
    if (!typeable) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

class DialogScript : public QObject {
public:
    enum class Action { Ok, Cancel, Escape, Enter, Close };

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

    DialogScript() { qApp->installEventFilter(this); }
    ~DialogScript() override { qApp->removeEventFilter(this); }

    void ok(const QString &text) { answers.push_back({text, Action::Ok}); }
    void then(const QString &text, Action action) { answers.push_back({text, action}); }
    void cancel() { answers.push_back({QString(), Action::Cancel}); }

    std::deque<Answer> answers;
    QList<Seen> seen;
    // Dialogs that opened with no scripted answer left; a test expects none.
    int unscripted = 0;
    // Called while a dialog is open, before it is answered.
    std::function<void(QDialog *)> whileOpen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"InputQuery")
            QTimer::singleShot(0, this, [this, dialog = static_cast<QDialog *>(watched)] { answer(dialog); });
        return false;
    }

private:
    void answer(QDialog *dialog)
    {
        // Focus lands in the edit box once the dialog is the active window.
        const bool active = QTest::qWaitForWindowActive(dialog);
        auto *edit = dialog->findChild<QLineEdit *>();
        auto *label = dialog->findChild<QLabel *>();
        seen.append({dialog->windowTitle(), label ? label->text() : QString(), edit->text(), edit->selectedText(),
                     active && edit->hasFocus(), edit->maxLength()});
        if (whileOpen)
            whileOpen(dialog);
        if (answers.empty()) {
            // Nothing left to say: end the prompt rather than hang the test.
            ++unscripted;
            edit->setText(QStringLiteral("1"));
            dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return;
        }
        const Answer next = answers.front();
        answers.pop_front();
        edit->selectAll();
        typeInto(edit, next.text);
        switch (next.action) {
        case Action::Ok:
            dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            break;
        case Action::Cancel:
            dialog->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
            break;
        case Action::Escape:
            QTest::keyClick(edit, Qt::Key_Escape);
            break;
        case Action::Enter:
            QTest::keyClick(edit, Qt::Key_Return);
            break;
        case Action::Close:
            dialog->close();
            break;
        }
    }
};
