// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Sizing and line placement of text blocks, without fonts.

#include "LabelLayout.h"

#include <QTest>

class TestLabelLayout : public QObject
{
    Q_OBJECT

private slots:
    void captionLines_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << "abc" << QStringList{"abc"};
        // Only carriage returns split the caption. Each one ends a line, so a trailing one adds an
        // empty last line and two in a row leave an empty line between them.
        QTest::newRow("empty lines count") << "a\r\rb\r" << QStringList{"a", "", "b", ""};
        QTest::newRow("spaces kept") << "  \r x " << QStringList{"  ", " x "};
        // A line feed stays inside its line as ordinary text.
        QTest::newRow("line feed is text") << "a\nb" << QStringList{"a\nb"};
    }
    void captionLines()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, lines);
        QCOMPARE(splitCaption(caption), lines);
    }

    void autoSize_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<QRect>("expected");
        const int rtl = int(TBiDiMode::RightToLeft), ltr = int(TBiDiMode::LeftToRight);
        QTest::newRow("rtl narrower keeps right edge")
            << QRect(62, 33, 388, 486) << rtl << QList<qreal>{300.2, 350.0, 0} << 18 << QRect(100, 33, 350, 54);
        QTest::newRow("rtl wider grows left")
            << QRect(293, 499, 23, 22) << rtl << QList<qreal>{30.5} << 22 << QRect(285, 499, 31, 22);
        QTest::newRow("ltr keeps left edge")
            << QRect(409, 524, 41, 19) << ltr << QList<qreal>{50} << 19 << QRect(409, 524, 50, 19);
        QTest::newRow("empty caption is one empty line")
            << QRect(10, 10, 40, 18) << rtl << QList<qreal>{0} << 18 << QRect(50, 10, 0, 18);
    }
    void autoSize()
    {
        QFETCH(QRect, stored);
        QFETCH(int, mode);
        QFETCH(QList<qreal>, widths);
        QFETCH(int, lineHeight);
        QFETCH(QRect, expected);
        QCOMPARE(autoSizedBox(stored, TBiDiMode(mode), widths, lineHeight), expected);
    }

    // The widget's room, fixed before the text is shaped: from the box's fixed edge to the parent's far edge.
    void reach_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("parentWidth");
        QTest::addColumn<QRect>("expected");
        const int rtl = int(TBiDiMode::RightToLeft), ltr = int(TBiDiMode::LeftToRight);
        QTest::newRow("rtl to the parent's left edge")
            << QRect(62, 33, 388, 486) << rtl << 3 << 529 << QRect(-6, 27, 462, 3 * 18 + 12);
        QTest::newRow("ltr to the parent's right edge")
            << QRect(409, 524, 41, 19) << ltr << 1 << 529 << QRect(403, 518, 132, 18 + 12);
        QTest::newRow("ltr box past the parent")
            << QRect(500, 0, 60, 10) << ltr << 1 << 529 << QRect(494, -6, 72, 18 + 12);
        QTest::newRow("rtl box left of the parent")
            << QRect(-8, 0, 20, 10) << rtl << 2 << 529 << QRect(-14, -6, 32, 2 * 18 + 12);
        // With no parent width, the far edge is the box's own edge, 50, which gives 4 to 56.
        QTest::newRow("no parent") << QRect(10, 10, 40, 18) << ltr << 1 << 0 << QRect(4, 4, 52, 18 + 12);
    }
    void reach()
    {
        QFETCH(QRect, stored);
        QFETCH(int, mode);
        QFETCH(int, lines);
        QFETCH(int, parentWidth);
        QFETCH(QRect, expected);
        // The last two arguments are a line height of 18 and a margin of 6.
        const QRect reach = blockReach(stored, TBiDiMode(mode), lines, 18, parentWidth, 6);
        QCOMPARE(reach, expected);
        // Whatever width the text turns out to have, up to the parent's edge, its box lies within.
        for (const qreal width : {0.0, 1.5, qreal(stored.width()), stored.width() * 1.4, qreal(parentWidth)}) {
            const QList<qreal> widths(lines, width);
            // Only the part inside the parent is checked. With a parent width of 0 that part is
            // always empty.
            const QRect box = autoSizedBox(stored, TBiDiMode(mode), widths, 18) & QRect(0, 0, parentWidth, 10000);
            QVERIFY2(box.isEmpty() || reach.contains(box), qPrintable(QString::number(width)));
        }
    }

    void lineAlignment()
    {
        // In right-to-left mode a line sits at the right of its block: 350 − 300.5 = 49.5.
        QCOMPARE(lineLeft(350, 300.5, TBiDiMode::RightToLeft), 49.5);
        QCOMPARE(lineLeft(350, 300.5, TBiDiMode::LeftToRight), 0.0);
    }
};

// The tests run with no application object, so nothing they call may need one.
QTEST_APPLESS_MAIN(TestLabelLayout)
#include "test_label_layout.moc"
