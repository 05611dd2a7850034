#include "platform/dialogs.h"

#include "platform/controls.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace {

constexpr int MaxInputLength = 255;

// The window the dialog belongs to: the active one, or, while it has not
// been activated again after an earlier dialog, the program's main window.
// A prompt that has just closed may still count as active for a moment; it
// never owns the next one.
QWidget *owner(const QWidget *previous)
{
    if (QWidget *active = QApplication::activeWindow(); active && active != previous)
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (dynamic_cast<TForm *>(window) && window->isVisible())
            return window;
    return nullptr;
}

class QueryDialog : public QDialog {
public:
    explicit QueryDialog(QWidget *owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("InputQuery"));
        setWindowModality(Qt::ApplicationModal);

        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setMaxLength(MaxInputLength);
        edit->setMinimumWidth(220);
        label->setBuddy(edit);

        auto *buttons = new QDialogButtonBox(this);
        ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        ok->setObjectName(QStringLiteral("OK"));
        cancel->setObjectName(QStringLiteral("Cancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(12, 12, 12, 12);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(12);
        grid->addWidget(label, 0, 0);
        grid->addWidget(edit, 0, 1);
        grid->addWidget(buttons, 1, 0, 1, 2, Qt::AlignRight);
        grid->setColumnStretch(1, 1);
    }

    // Makes the dialog read as if it had just been built for this question.
    void ask(const QString &caption, const QString &prompt, const QString &value)
    {
        setWindowTitle(caption);
        if (!sized || label->text() != prompt) {
            label->setText(prompt);
            setFixedSize(sizeHint());
            sized = true;
        }
        edit->setText(value);
        edit->selectAll();
        ok->setDefault(true);
        edit->setFocus(Qt::OtherFocusReason);
    }

    // The toolkit connects a window's focus changes to the application each
    // time the window becomes active, and a dialog that closes is not
    // disconnected again: the window of a dialog shown again and again
    // gathered one more connection with every showing, and each focus change
    // in it was passed on as many times. Undone once the dialog has closed;
    // the next activation connects it afresh.
    void disconnectFocus()
    {
        if (QWindow *window = windowHandle())
            QObject::disconnect(window, &QWindow::focusObjectChanged, qApp, nullptr);
    }

    QLabel *label;
    QLineEdit *edit;
    QPushButton *ok;
    bool sized = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // The dialog itself, not its frame, goes to the centre: once the
        // window manager has framed it, a move would place the frame there.
        if (const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen())
            setGeometry(QRect(where->availableGeometry().center() - rect().center(), size()));
    }
};

// One dialog serves every prompt of its window, built on the first. The
// style draws buttons and frames from a pixmap cache keyed by each widget's
// palette, and every newly built widget gets a palette of its own; a new
// dialog per prompt left a new set of cached pixmaps behind each time. The
// dialog belongs to its window and goes when the window goes.
QPointer<QueryDialog> reusable;

} // namespace

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QWidget *const parent = owner(reusable);
    QueryDialog *dialog = reusable;
    if (dialog && dialog->isVisible()) {
        // Asked again while the prompt is open: a second dialog, for this
        // question alone.
        dialog = nullptr;
    } else if (dialog && dialog->parentWidget() != parent) {
        delete dialog;
        dialog = nullptr;
    }
    std::unique_ptr<QueryDialog> once;
    if (!dialog) {
        dialog = new QueryDialog(parent);
        // A dialog of no window would outlive every window: not kept.
        if (parent && !reusable)
            reusable = dialog;
        else
            once.reset(dialog);
    }

    dialog->ask(caption, prompt, value);
    const QPointer<QueryDialog> alive(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!alive) {
        // Its window went while it was open, and took it along.
        once.release();
        return false;
    }
    if (accepted)
        value = dialog->edit->text();
    if (!once)
        dialog->disconnectFocus();
    return accepted;
}
