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
        QTest::newRow("empty lines count") << "a\r\rb\r" << QStringList{"a", "", "b", ""};
        QTest::newRow("spaces kept") << "  \r x " << QStringList{"  ", " x "};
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

    void lineAlignment()
    {
        QCOMPARE(lineLeft(350, 300.5, TBiDiMode::RightToLeft), 49.5);
        QCOMPARE(lineLeft(350, 300.5, TBiDiMode::LeftToRight), 0.0);
    }
};

QTEST_APPLESS_MAIN(TestLabelLayout)
#include "test_label_layout.moc"
