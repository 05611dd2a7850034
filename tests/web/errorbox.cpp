// A window whose one button throws, for tests/web/error_box.py to click: what
// a handler throws goes into the page's error box with its text, and the
// program goes on. Exits 0 once it has been clicked twice.

#include "platform/application.h"
#include "platform/bitbtn.h"
#include "platform/form.h"

#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TForm form;
    form.setCaption(u"Ошибки");
    form.setClientSize(240, 80);
    auto *button = new TBitBtn(&form);
    button->setBounds(20, 20, 120, 40);
    button->setCaption(u"Throw");
    int clicks = 0;
    button->OnClick = [&clicks](TObject *) {
        ++clicks;
        throw std::runtime_error("Сбой номер " + std::to_string(clicks));
    };
    form.show();
    button->setFocus();
    // Each box is modal inside its click: the second click is counted once
    // its box has closed.
    const bool twice = TApplication::processMessagesUntil([&clicks] { return clicks == 2; }, 60000);
    std::printf("clicked %d times\n", clicks);
    return twice ? 0 : 1;
}
