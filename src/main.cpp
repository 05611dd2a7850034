#include "Unit1.h"

#include "platform/application.h"

int main(int argc, char *argv[])
{
    if (!TApplication::displayAvailable())
        return 1;
    TApplication application(argc, argv);
    // The window itself is the taskbar entry; no separate application title.
    TForm1 Form1;
    application.showMainWindow(Form1);
    return application.exec();
}
