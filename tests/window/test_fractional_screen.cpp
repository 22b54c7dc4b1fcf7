// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at a device pixel ratio between 1 and 2 (run with QT_SCALE_FACTOR=1.25): the frame comes from the large
// picture scaled down, as sharp as the screen allows, not from the small one scaled up.

#include "TAdvOfficePager.h"
#include "TestMain.h"
#include "Unit1.h"

#include <QTest>

namespace {

constexpr qreal kRatio = 1.25;

// Mean difference per channel between the band and the picture drawn with its top-left corner at `origin`.
double difference(const QImage& band, QRect area, const QImage& picture, QPoint origin)
{
    qint64 sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = band.pixel(x, y), q = picture.pixel(x - origin.x(), y - origin.y());
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return double(sum) / (3.0 * area.width() * area.height());
}

// The closest match over the few device pixels that rounding a fractional position may shift the picture by.
double bestDifference(const QImage& band, QRect area, const QImage& picture, QPoint nominal)
{
    double best = 1e9;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            best = std::min(best, difference(band, area, picture, nominal + QPoint(dx, dy)));
    return best;
}

} // namespace

class TestFractionalScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), kRatio); }

    void frameFromTheLargePicture()
    {
        TForm1 form;
        // AdvOfficePage3 shows its frame picture at (-7, -46).
        const QImage page = form.AdvOfficePager1->page(1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QSize shown(qRound(540 * kRatio), qRound(778 * kRatio));
        const QImage downFromLarge = QImage(QStringLiteral(":/pictures/frame@2x.png"))
                                         .scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_RGB32);
        const QImage upFromSmall = QImage(QStringLiteral(":/pictures/frame.png"))
                                       .scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                       .convertToFormat(QImage::Format_RGB32);
        const QPoint nominal = (QPointF(-7, -46) * kRatio).toPoint();
        // The ornamental band down the left side and along the top, where the detail is.
        for (const QRect band : {QRect(2, 40, 80, 780), QRect(100, 2, 460, 40)}) {
            const double large = bestDifference(page, band, downFromLarge, nominal);
            const double small = bestDifference(page, band, upFromSmall, nominal);
            qInfo("band %d,%d %dx%d: %.2f from the large picture, %.2f from the small one", band.x(), band.y(),
                band.width(), band.height(), large, small);
            QVERIFY2(large < 3, qPrintable(QString::number(large)));
            QVERIFY(large < small / 2);
        }
    }
};

ZH_TEST_MAIN(TestFractionalScreen)
#include "test_fractional_screen.moc"
