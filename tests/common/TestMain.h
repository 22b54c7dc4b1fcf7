#pragma once

// A test's main(): the application set up as the viewer's own start-up does it, with the system's
// fonts kept out and the embedded faces registered.

#include "FontIsolation.h"
#include "Resources.h"

#include <QApplication>
#include <QTest>

#define ZH_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        Platform::isolateFonts();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        Resources::registerFonts();                                                                                    \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
