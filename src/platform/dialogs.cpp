#include "platform/dialogs.h"

#include "platform/controls.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int MaxInputLength = 255;

// The window the dialog belongs to: the active one, or, while it has not
// been activated again after an earlier dialog, the program's main window.
QWidget *owner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (dynamic_cast<TForm *>(window) && window->isVisible())
            return window;
    return nullptr;
}

class QueryDialog : public QDialog {
public:
    QueryDialog(const QString &caption, const QString &prompt, const QString &value)
        : QDialog(owner(),
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setWindowTitle(caption);
        setObjectName(QStringLiteral("InputQuery"));
        setWindowModality(Qt::ApplicationModal);

        auto *label = new QLabel(prompt, this);
        edit = new QLineEdit(this);
        edit->setMaxLength(MaxInputLength);
        edit->setText(value);
        edit->selectAll();
        edit->setMinimumWidth(220);
        label->setBuddy(edit);

        auto *buttons = new QDialogButtonBox(this);
        QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        ok->setObjectName(QStringLiteral("OK"));
        cancel->setObjectName(QStringLiteral("Cancel"));
        ok->setDefault(true);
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
        setFixedSize(sizeHint());
        edit->setFocus(Qt::OtherFocusReason);
    }

    QLineEdit *edit;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen())
            move(where->availableGeometry().center() - rect().center());
    }
};

} // namespace

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QueryDialog dialog(caption, prompt, value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.edit->text();
    return true;
}
