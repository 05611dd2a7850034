// Draws the pictures of the window that the README shows.
//
//   cmake --build build --target screenshots
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/screenshots docs
//
// It plays the lesson the way a class would: the idle window, a run by hand
// stopped at the if statement, and the page with the copyable listing.

#include "Unit1.h"

#include "platform/application.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// Types `text` into the next input dialog and presses OK.
void answerNextDialog(const QString &text)
{
    QTimer::singleShot(0, [text] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return answerNextDialog(text);
        dialog->findChild<QLineEdit *>()->setText(text);
        dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
}

bool save(TForm1 &form, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (!form.grab().save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return 1;

    TForm1 form;
    form.show();
    QApplication::processEvents();
    bool ok = save(form, folder, QStringLiteral("window-idle.png"));

    form.bbStart->click();
    answerNextDialog(QStringLiteral("42"));
    form.bbNext->click();
    form.bbNext->click();
    QApplication::processEvents();
    ok = save(form, folder, QStringLiteral("window-if.png")) && ok;

    form.bbStop->click();
    form.PageControl1->setActivePageIndex(1);
    QApplication::processEvents();
    ok = save(form, folder, QStringLiteral("window-listing.png")) && ok;
    return ok ? 0 : 1;
}
