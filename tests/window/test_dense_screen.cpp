// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen of twice the usual density (run with QT_SCALE_FACTOR=2): same layout in
// layout pixels, pictures from their large variants, text drawn at full resolution.

#include "Design.h"
#include "PageDescription.h"
#include "Resources.h"
#include "TAdvOfficePager.h"
#include "TLabel.h"
#include "TestMain.h"
#include "Unit1.h"

#include <QTest>
#include <algorithm>

class TestDenseScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void layoutKeepsItsSize()
    {
        TForm1 form;
        QCOMPARE(form.size(), design::clientSize());
        QCOMPARE(form.AdvOfficePager1->page(0)->geometry(), design::pageBox());
        for (const PageDesc& page : helpPages())
            for (const ControlDesc& c : page.children)
                if (c.kind == ControlDesc::Kind::Text)
                    QCOMPARE(form.findChild<TLabel*>(QLatin1String(c.name))->boundsRect().height(), c.box.height());
    }

    void panelAtTwiceItsCoordinates()
    {
        TForm1 form;
        const QImage page = form.AdvOfficePager1->page(1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), design::pageBox().size() * 2);
        const QRgb panel = design::colour("panel");
        // The panel's page columns and rows on this page: device pixels twice that.
        const auto [left, right] = design::panelColumns(1);
        const auto [top, bottom] = design::panelRows();
        for (int y : {2 * top + 2, 400, 2 * bottom}) {
            QCOMPARE(page.pixel(2 * left, y), panel);
            QCOMPARE(page.pixel(2 * right + 1, y), panel);
            QVERIFY(page.pixel(2 * left - 1, y) != panel);
            QVERIFY(page.pixel(2 * right + 2, y) != panel);
        }
        for (int x : {300, 800}) {
            QCOMPARE(page.pixel(x, 2 * top), panel);
            QCOMPARE(page.pixel(x, 2 * bottom + 1), panel);
            QVERIFY(page.pixel(x, 2 * top - 1) != panel);
            QVERIFY(page.pixel(x, 2 * bottom + 2) != panel);
        }
        // The band comes from the large picture itself, not from the small one scaled up.
        const QImage dense(QStringLiteral(":/pictures/frame@2x.png"));
        int same = 0, probed = 0;
        for (int y = 100; y < 1300; y += 37)
            for (int x = 2; x < 120; x += 3, ++probed)
                same += page.pixel(x, y) == dense.pixel(x + 14, y + 92);
        QCOMPARE(same, probed);
    }

    // Anti-aliased edges of text drawn at full resolution are one device pixel of grey, seldom
    // two; a bitmap scaled up from the normal density has them two or more pixels wide throughout.
    void textIsSharp()
    {
        TForm1 form;
        TLabel* label = form.findChild<TLabel*>("Label4");
        const QRect box = label->boundsRect();
        const QImage image = form.AdvOfficePager1->page(2)
                                 ->grab()
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .copy(QRect(box.topLeft() * 2, box.size() * 2));
        const double mean = meanGreyRun(image);
        qInfo("mean grey run across glyph edges: %.2f device pixels", mean);
        QVERIFY(mean > 0 && mean <= 1.6); // 0: too few edges to judge
        // The measure tells the two apart: the same text through a normal-density bitmap.
        const QImage scaledUp = image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(meanGreyRun(scaledUp) > 2.0);
    }

private:
    static double meanGreyRun(const QImage& image)
    {
        auto level = [](QRgb c) { return qGray(c); };
        int runs = 0, grey = 0;
        for (int y = 0; y < image.height(); ++y) {
            int x = 0;
            while (x < image.width()) {
                const int v = level(image.pixel(x, y));
                if (v > 40 && v < 215) {
                    int end = x;
                    while (end < image.width() && level(image.pixel(end, y)) > 40 && level(image.pixel(end, y)) < 215)
                        ++end;
                    ++runs;
                    grey += end - x;
                    x = end;
                } else {
                    ++x;
                }
            }
        }
        return runs > 1000 ? double(grey) / runs : 0;
    }
};

ZH_TEST_MAIN(TestDenseScreen)
#include "test_dense_screen.moc"
