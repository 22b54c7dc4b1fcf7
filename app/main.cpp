// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: bring up the application, open the help window, run until it is closed.

#include "Accessibility.h"
#include "FontIsolation.h"
#include "PageDescription.h"
#include "Platform.h"
#include "Resources.h"
#include "StartupMessages.h"
#include "Unit1.h"

#include <QApplication>

int main(int, char**)
{
    // The command line is not ours to read: Qt sees only a program name, so no option of its own applies.
    static char name[] = "zorvane-help";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    Platform::isolateFonts();
    Platform::prepare();
    const QPoint place = Platform::fitWindow(TForm1::DesignedPlace, PagerSize);

    StartupMessages messages(Platform::windowSystemUnavailable);
    QApplication app(argc, argv);
    messages.release();

    QGuiApplication::setDesktopFileName(QStringLiteral("zorvane-help"));
    Resources::registerFonts();
    installAccessibility();
    Platform::guardInputs();

    TForm1 form;
    Platform::decorate(form, place);
    form.show();
    app.exec();
    return 0;
}
