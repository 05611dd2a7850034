#include "platform/dialogs.h"

#include "platform/form.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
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
        if (dynamic_cast<TForm *>(QtControlOf(window)) && window->isVisible())
            return window;
    return nullptr;
}

class QueryDialog : public QDialog {
public:
    explicit QueryDialog(QWidget *owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("InputQuery"));
        m_fallback.setSingleShot(true);
        m_fallback.setInterval(1000);
        connect(&m_fallback, &QTimer::timeout, this, [this] { handToWatcher(); });
        setWindowModality(Qt::ApplicationModal);

        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setMaxLength(MaxInputLength);
        edit->setMinimumWidth(220);
        label->setBuddy(edit);

        auto *buttons = new QDialogButtonBox(this);
        ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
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
    QPushButton *cancel;
    bool sized = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // The dialog itself, not its frame, goes to the centre: once the
        // window manager has framed it, a move would place the frame there.
        if (const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen())
            setGeometry(QRect(where->availableGeometry().center() - rect().center(), size()));
        if (!watcher)
            return;
        m_handed = false;
        m_fallback.start();
        if (isActiveWindow())
            QTimer::singleShot(0, this, [this] { handToWatcher(); });
    }

    void changeEvent(QEvent *event) override
    {
        QDialog::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && watcher && !m_handed)
            QTimer::singleShot(0, this, [this] { handToWatcher(); });
    }

private:
    // Once the dialog is the active window, where its edit box has the focus;
    // after a second, whether or not.
    void handToWatcher()
    {
        if (m_handed || !isVisible())
            return;
        m_handed = true;
        m_fallback.stop();
        Access access(*this);
        if (watcher)
            watcher(access);
    }

    QTimer m_fallback;
    bool m_handed = true;

    // The dialog's real controls, as a test works them.
    class Access final : public TPromptAccess {
    public:
        explicit Access(QueryDialog &dialog) : m_dialog(dialog) {}

        String caption() const override { return FromQString(m_dialog.windowTitle()); }
        String prompt() const override { return FromQString(m_dialog.label->text()); }
        String text() const override { return FromQString(m_dialog.edit->text()); }
        String selectedText() const override { return FromQString(m_dialog.edit->selectedText()); }
        bool editFocused() const override { return m_dialog.isActiveWindow() && m_dialog.edit->hasFocus(); }
        int maxLength() const override { return m_dialog.edit->maxLength(); }
        void selectAll() override { m_dialog.edit->selectAll(); }

        // Key by key, so that any letter arrives as typed; what no key
        // gives, such as a tab, is inserted as a paste would.
        void type(const String &text) override
        {
            if (text.empty()) {
                key(Qt::Key_Backspace);
                return;
            }
            for (const QChar c : ToQString(text)) {
                if (c.isPrint() && !c.isSurrogate())
                    key(Qt::Key(c.toUpper().unicode()), QString(c));
                else
                    m_dialog.edit->insert(QString(c));
            }
        }

        void answer(Action action) override
        {
            switch (action) {
            case Action::Ok:
                m_dialog.ok->click();
                break;
            case Action::Cancel:
                m_dialog.cancel->click();
                break;
            case Action::Escape:
                key(Qt::Key_Escape);
                break;
            case Action::Enter:
                key(Qt::Key_Return);
                break;
            case Action::Close:
                m_dialog.close();
                break;
            }
        }

    private:
        void key(Qt::Key code, const QString &text = {})
        {
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
            QApplication::sendEvent(m_dialog.edit, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
            QApplication::sendEvent(m_dialog.edit, &release);
        }

        QueryDialog &m_dialog;
    };

public:
    static inline std::function<void(TPromptAccess &)> watcher;
};

// One dialog serves every prompt of its window, built on the first. The
// style draws buttons and frames from a pixmap cache keyed by each widget's
// palette, and every newly built widget gets a palette of its own; a new
// dialog per prompt left a new set of cached pixmaps behind each time. The
// dialog belongs to its window and goes when the window goes.
QPointer<QueryDialog> reusable;

} // namespace

void SetPromptWatcher(std::function<void(TPromptAccess &)> watcher)
{
    QueryDialog::watcher = std::move(watcher);
}

void ShowErrorMessage(const String &text)
{
    const TModalScope modal;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool InputQuery(const String &caption, const String &prompt, String &value)
{
    const TModalScope modal;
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

    dialog->ask(ToQString(caption), ToQString(prompt), ToQString(value));
    const QPointer<QueryDialog> alive(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!alive) {
        // Its window went while it was open, and took it along.
        once.release();
        return false;
    }
    if (accepted)
        value = FromQString(dialog->edit->text());
    if (!once)
        dialog->disconnectFocus();
    return accepted;
}
