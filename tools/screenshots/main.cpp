// Draws the pictures of the window that the README shows.
//
//   cmake --build build --target screenshots
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/screenshots docs
//
// It plays the lesson the way a class would: the idle window, a run by hand
// stopped at the if statement, and the page with the copyable listing; then
// the run by hand once more in the high-contrast look.

#include "Unit1.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace {

// Types `text` into every input dialog and presses OK.
void answerDialogs(const String &text)
{
    SetPromptWatcher([text](TPromptAccess &prompt) {
        prompt.selectAll();
        prompt.type(text);
        prompt.answer(TPromptAccess::Action::Ok);
    });
}

bool save(TForm1 &form, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (!QtWidget(&form)->grab().save(path)) {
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
    TApplication::processMessages();
    bool ok = save(form, folder, QStringLiteral("window-idle.png"));

    form.bbStart->click();
    answerDialogs(u"42");
    form.bbNext->click();
    form.bbNext->click();
    TApplication::processMessages();
    ok = save(form, folder, QStringLiteral("window-if.png")) && ok;

    form.bbStop->click();
    form.PageControl1->setActivePageIndex(1);
    TApplication::processMessages();
    ok = save(form, folder, QStringLiteral("window-listing.png")) && ok;
    QtWidget(&form)->hide();

    // The high-contrast look, as --contrast high starts it, at the same step.
    RequestHighContrast(true);
    QApplication::setPalette(LookPalette(QApplication::style()));
    TForm1 contrast;
    contrast.show();
    TApplication::processMessages();
    contrast.bbStart->click();
    contrast.bbNext->click();
    contrast.bbNext->click();
    TApplication::processMessages();
    ok = save(contrast, folder, QStringLiteral("window-contrast.png")) && ok;
    return ok ? 0 : 1;
}
