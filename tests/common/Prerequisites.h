// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a Qt test finds missing when it runs. Where every test is required (ZORVANE_REQUIRE_ALL_TESTS, set by
// CTest in that mode) it is a failure that names it. Otherwise the test function is skipped, and ZH_SKIPPABLE_MAIN
// makes the whole run exit 77, so that CTest reports a skip rather than a pass (the test needs zh_may_skip).

#include <QTest>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using ZhTestApplication = QApplication;
#else
#include <QGuiApplication>
using ZhTestApplication = QGuiApplication;
#endif

namespace zh::test {
inline bool g_skipped = false;
inline bool everyTestRequired()
{
    return qEnvironmentVariable("ZORVANE_REQUIRE_ALL_TESTS") == QLatin1String("1");
}
} // namespace zh::test

#define ZH_MISSING(what)                                                                                               \
    do {                                                                                                               \
        const QString zhWhat = (what);                                                                                 \
        if (zh::test::everyTestRequired())                                                                             \
            QFAIL(qPrintable(QStringLiteral("every test is required here, and this one lacks: ") + zhWhat));           \
        zh::test::g_skipped = true;                                                                                    \
        QSKIP(qPrintable(QStringLiteral("missing: ") + zhWhat));                                                       \
    } while (false)

// QTEST_MAIN's application, ending with 77 when a function was skipped and none failed.
#define ZH_SKIPPABLE_MAIN(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        ZhTestApplication app(argc, argv);                                                                             \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        const int failed = QTest::qExec(&test, argc, argv);                                                            \
        return failed == 0 && zh::test::g_skipped ? 77 : failed;                                                       \
    }
