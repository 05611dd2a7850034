#include "Unit1.h"

#include "platform/application.h"

int main(int argc, char *argv[])
{
    // Read before the display is opened: the help, the version and a usage
    // error need none.
    const TCommandLine options = TApplication::readCommandLine(argc, argv);
    if (options.exitCode)
        return *options.exitCode;
    if (!TApplication::displayAvailable(options))
        return 1;
    if (options.highContrast)
        RequestHighContrast(true);
    if (options.scale > 0)
        TApplication::setScaleFactor(options.scale);
    TApplication application(argc, argv);
    // The window is its own taskbar button, its caption the button's text.
    TForm1 Form1;
    if (options.pace > 0)
        Form1.Timer1->setInterval(options.pace);
    application.showMainWindow(Form1);
    return application.run();
}
