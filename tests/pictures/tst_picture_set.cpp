// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures as the executable carries them: format, size, opacity, and the frame's panel and bands.

#include "Design.h"
#include "PngChunks.h"
#include "Resources.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

// Twice the frame's size, so each frame pixel (x, y) matches the 2 x 2 block from (2x, 2y) to (2x
// + 1, 2y + 1) here, which frameSizesAgree relies on.
const QString frame2x = QStringLiteral(":/pictures/frame@2x.png");
// In frame coordinates at scale 1; panel() multiplies both corner and size by its scale.
const QRect kPanel = design::panelInPicture();
const QRgb kPanelColor = design::colour("panel");

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    // An empty result makes pngChunks return an empty list, so a missing resource fails format's
    // well-formed check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage decoded(const QString& path)
{
    // ARGB32 makes pixel() and each scan line hold QRgb values that compare directly with design
    // colours.
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

int luminance(QRgb p)
{
    // Integer weights per thousand: white gives 255, pure red gives 299 * 255 / 1000 = 76, below
    // the dark band's threshold of 90.
    return (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000;
}

bool isGold(QRgb p)
{
    // Red must clearly lead blue and green must lead blue: (200, 160, 60) passes, while a grey
    // such as (200, 200, 200) fails.
    return qRed(p) > 120 && qRed(p) > qBlue(p) + 50 && qGreen(p) > qBlue(p) + 20;
}

// The pixels that run parallel to one side of the panel at distance d outside it, along the panel's whole length.
QList<QRgb> alongSide(const QImage& image, const QString& side, int d)
{
    QList<QRgb> pixels;
    if (side == QLatin1String("top") || side == QLatin1String("bottom")) {
        // QRect::bottom() is the panel's last row, so d = 1 is the first row outside on every
        // side.
        const int y = side == QLatin1String("top") ? kPanel.top() - d : kPanel.bottom() + d;
        for (int x = kPanel.left(); x <= kPanel.right(); ++x)
            pixels << image.pixel(x, y);
    } else {
        const int x = side == QLatin1String("left") ? kPanel.left() - d : kPanel.right() + d;
        for (int y = kPanel.top(); y <= kPanel.bottom(); ++y)
            pixels << image.pixel(x, y);
    }
    return pixels;
}

double share(const QList<QRgb>& pixels, bool (*test)(QRgb))
{
    // The fraction of pixels passing the test; 1.0 only when every one passes.
    return double(std::count_if(pixels.begin(), pixels.end(), test)) / pixels.size();
}

} // namespace

// The pictures are read through resource paths, so these checks cover what is built into the
// executable.
class TestPictureSet : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("frame") << Resources::framePicture << design::framePictureSize();
        // The scaled rows are 540 x 778 times their factor, rounded: 778 * 1.25 = 972.5 gives 973.
        QTest::newRow("frame, twice the size") << frame2x << QSize(1080, 1556);
        QTest::newRow("frame at 125 %") << QStringLiteral(":/pictures/frame@1.25x.png") << QSize(675, 973);
        QTest::newRow("frame at 150 %") << QStringLiteral(":/pictures/frame@1.5x.png") << QSize(810, 1167);
        QTest::newRow("fonts folder") << Resources::fontsFolderPicture << QSize(396, 232);
        QTest::newRow("window icon") << Resources::windowIcon << QSize(48, 69);
    }
    void format()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QList<PngChunk> chunks = pngChunks(resourceBytes(path));
        QVERIFY2(!chunks.isEmpty(), "a well-formed PNG");
        QCOMPARE(chunks.first().type, QByteArray("IHDR"));
        // IHDR data is width (4 bytes), height (4), bit depth, colour type, compression, filter,
        // then interlace at offset 12.
        const QByteArray& header = chunks.first().data;
        QCOMPARE(qFromBigEndian<quint32>(header.constData()), quint32(size.width()));
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 4), quint32(size.height()));
        QCOMPARE(int(header[8]), 8); // bits per channel
        QCOMPARE(int(header[9]), 6); // red, green, blue, alpha
        QCOMPARE(int(header[12]), 0); // not interlaced
        QVERIFY2(std::any_of(chunks.begin(), chunks.end(), [](const PngChunk& c) { return c.type == "sRGB"; }),
            "marked as sRGB");

        const QImage image = decoded(path);
        QCOMPARE(image.size(), size);
        // Every pixel must be fully opaque; the first one that is not stops the test and names its
        // position.
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(row[x]) != 255)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is not opaque").arg(x).arg(y)));
            }
        }
    }

    // The page texts are placed on the panel, so it must be exactly there, in one colour, and no wider.
    void panel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("scale");
        QTest::newRow("frame") << Resources::framePicture << 1;
        QTest::newRow("frame, twice the size") << frame2x << 2;
    }
    void panel()
    {
        QFETCH(QString, path);
        QFETCH(int, scale);
        const QImage image = decoded(path);
        // Both corner and size are scaled, so at scale 2 the panel starts at twice its offset and
        // covers twice its width and height.
        const QRect panel(kPanel.topLeft() * scale, kPanel.size() * scale);
        for (int y = panel.top(); y <= panel.bottom(); ++y) {
            for (int x = panel.left(); x <= panel.right(); ++x) {
                if (image.pixel(x, y) != kPanelColor)
                    QFAIL(qPrintable(QStringLiteral("panel pixel (%1, %2) is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(QColor(image.pixel(x, y)).name())));
            }
        }
        // One pixel outside the panel all round; none of it may carry the panel colour, which
        // proves the panel is no wider.
        const QRect ring = panel.adjusted(-1, -1, 1, 1);
        for (int x = ring.left(); x <= ring.right(); ++x) {
            QVERIFY(image.pixel(x, ring.top()) != kPanelColor);
            QVERIFY(image.pixel(x, ring.bottom()) != kPanelColor);
        }
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            QVERIFY(image.pixel(ring.left(), y) != kPanelColor);
            QVERIFY(image.pixel(ring.right(), y) != kPanelColor);
        }
    }

    // From the panel outwards on every side: a thin gold rule, a dark band, then the light ornamental band.
    void bands_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("depth"); // from the panel to the picture's edge
        QTest::newRow("top") << "top" << 75;
        QTest::newRow("bottom") << "bottom" << 73;
        QTest::newRow("left") << "left" << 77;
        QTest::newRow("right") << "right" << 79;
    }
    void bands()
    {
        QFETCH(QString, side);
        QFETCH(int, depth);
        const QImage image = decoded(Resources::framePicture);
        // The four rows nearest the panel must be gold along the whole length.
        for (int d = 1; d <= 4; ++d)
            QCOMPARE(share(alongSide(image, side, d), isGold), 1.0);

        double dark = 0;
        for (int d = 5; d <= 26; ++d)
            dark += share(alongSide(image, side, d), [](QRgb p) { return luminance(p) < 90; });
        // Rows 5 to 26 are 22 rows; their mean share of dark pixels must exceed 0.6.
        QVERIFY2(dark / 22 > 0.6, qPrintable(QString::number(dark / 22)));

        double light = 0;
        // Rows 30 to depth - 4, which is depth - 33 rows (42 for the top, depth 75), keeping the
        // rows next to the picture's edge out.
        for (int d = 30; d < depth - 3; ++d)
            light += share(alongSide(image, side, d), [](QRgb p) { return luminance(p) > 170; });
        QVERIFY2(light / (depth - 33) > 0.5, qPrintable(QString::number(light / (depth - 33))));
    }

    // Dense screens get the larger frame instead of the smaller one; both must show the same picture.
    void frameSizesAgree()
    {
        const QImage small = decoded(Resources::framePicture);
        const QImage large = decoded(frame2x);
        qint64 difference = 0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                int r = 0, g = 0, b = 0;
                for (QPoint s : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                    // The four large pixels covering this small one, summed per channel.
                    const QRgb p = large.pixel(2 * x + s.x(), 2 * y + s.y());
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
                const QRgb p = small.pixel(x, y);
                // Integer averages: sums 10, 10, 10, 11 give 41 / 4 = 10.
                difference += qAbs(r / 4 - qRed(p)) + qAbs(g / 4 - qGreen(p)) + qAbs(b / 4 - qBlue(p));
            }
        }
        // Mean absolute difference per channel over all pixels; under 4 of 255 allows resampling
        // but not a different picture.
        const double perChannel = double(difference) / (3.0 * small.width() * small.height());
        QVERIFY2(perChannel < 4, qPrintable(QString::number(perChannel)));
    }
};

QTEST_GUILESS_MAIN(TestPictureSet)
#include "tst_picture_set.moc"
