// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The plain rules behind what screen readers hear: the language of each run of a text, and where an inset
// block is heard within the line it completes, from the search page's real boxes.

#include "InsetLine.h"
#include "ScreenReaderRules.h"

#include <QTest>

using namespace zh::a11y;

class TestScreenReaderRules : public QObject
{
    Q_OBJECT

private slots:
    void aRunsLanguageFollowsItsLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("language");
        const QString menu = QStringLiteral(u"administration ->(ثم اختيار العربية) arabe");
        QTest::newRow("French before the parenthesis, with what follows it")
            << menu << 3 << QStringLiteral("administration ->(") << "fr";
        QTest::newRow("the Arabic parenthesis, its closing bracket and space with it")
            << menu << 20 << QStringLiteral(u"ثم اختيار العربية) ") << "ar";
        QTest::newRow("French after it") << menu << int(menu.size() - 1) << QStringLiteral("arabe") << "fr";
        const QString mixed = QStringLiteral(u"في حال عدم ظهور الآيات يمكن الضغط على crtl+V ");
        QTest::newRow("Latin within Arabic")
            << mixed << int(mixed.indexOf(QLatin1Char('c'))) << QStringLiteral("crtl+V ") << "fr";
        QTest::newRow("leading spaces take the first letter's language")
            << QStringLiteral(u"  ككلمة") << 0 << QStringLiteral(u"  ككلمة") << "ar";
        QTest::newRow("no letters at all: Arabic") << QStringLiteral("  ") << 1 << QStringLiteral("  ") << "ar";
        QTest::newRow("Latin letters in the language the text states")
            << mixed << int(mixed.indexOf(QLatin1Char('V'))) << QStringLiteral("crtl+V ") << "en";
    }
    void aRunsLanguageFollowsItsLetters()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(QString, run);
        QFETCH(QString, language);
        // The rows say French for Latin letters, as the pages do, but for the one that says otherwise.
        const LanguageRun found
            = languageRunAt(text, offset, language == QLatin1String("en") ? language : QStringLiteral("fr"));
        QCOMPARE(text.mid(found.start, found.end - found.start), run);
        QCOMPARE(found.language, language);
        QVERIFY(found.start <= offset && offset < found.end);
    }

    // Boxes as the search page sizes them: Label18's lines are 18 pixels apart from row 33.
    void anInsetCompletesTheLineItStandsIn_data()
    {
        QTest::addColumn<QRect>("inset");
        QTest::addColumn<int>("insetLines");
        QTest::addColumn<int>("line");
        QTest::newRow("Label16, left of line 23's text") << QRect(105, 424, 128, 22) << 1 << 22;
        QTest::newRow("Label17, in line 27's spaces") << QRect(293, 499, 23, 22) << 1 << 26;
        QTest::newRow("Label5, below the body") << QRect(409, 524, 41, 19) << 1 << -1;
        QTest::newRow("above the body") << QRect(105, 10, 128, 22) << 1 << -1;
        QTest::newRow("reaching out of the body across") << QRect(40, 424, 128, 22) << 1 << -1;
        QTest::newRow("two lines are a block of their own") << QRect(105, 424, 128, 44) << 2 << -1;
    }
    void anInsetCompletesTheLineItStandsIn()
    {
        QFETCH(QRect, inset);
        QFETCH(int, insetLines);
        QFETCH(int, line);
        QCOMPARE(insetLine(inset, insetLines, QRect(62, 33, 388, 486), 18, 27), line);
    }

    // Carets of a right-to-left line run from its right edge leftwards; the inset is heard where its middle
    // falls, or at the line's end when it stands past the text.
    void anInsetIsHeardWhereItsMiddleFalls()
    {
        const std::vector<qreal> rtl{400, 390, 380, 300, 290, 280};
        QCOMPARE(insetOffset(rtl, 350, true), 3);
        QCOMPARE(insetOffset(rtl, 100, true), 5);
        QCOMPARE(insetOffset(rtl, 450, true), 0);
        const std::vector<qreal> ltr{10, 20, 30, 90, 100};
        QCOMPARE(insetOffset(ltr, 50, false), 3);
        QCOMPARE(insetOffset(ltr, 200, false), 4);
    }
};

QTEST_APPLESS_MAIN(TestScreenReaderRules)
#include "test_screen_reader_rules.moc"
