// Start-up: bring up the application, open the help window, run until it is closed.

#include "Accessibility.h"
#include "Resources.h"
#include "Unit1.h"

#include <QApplication>

int main(int, char**)
{
    // The command line is not ours to read: Qt sees only a program name, so no option of its own applies.
    static char name[] = "zorvane-help";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    Resources::isolateFonts();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvane-help"));
    Resources::registerFonts();
    installAccessibility();

    TForm1 form;
    form.show();
    app.exec();
    return 0;
}
