// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame packed ready to paint: the very pieces the PNG gives, and damaged data refused, the PNG shown instead.

#include "PackedStrips.h"
#include "PngRows.h"
#include "StripPicture.h"
#include "StripPictures.h"
#include "TdxSmartImage.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where two pictures first differ, for the failure message; empty when they are the same.
QString firstDifference(const StripPicture& a, const StripPicture& b)
{
    if (a.size != b.size || a.scale != b.scale || a.pieces.size() != b.pieces.size()) {
        return QStringLiteral("%1x%2 at %3 in %4 pieces against %5x%6 at %7 in %8 pieces")
            .arg(a.size.width())
            .arg(a.size.height())
            .arg(a.scale)
            .arg(a.pieces.size())
            .arg(b.size.width())
            .arg(b.size.height())
            .arg(b.scale)
            .arg(b.pieces.size());
    }
    for (std::size_t i = 0; i < a.pieces.size(); ++i) {
        const StripPicture::Piece& p = a.pieces[i];
        const StripPicture::Piece& q = b.pieces[i];
        const bool same = p.rect == q.rect && p.pixels.isNull() == q.pixels.isNull()
            && (p.pixels.isNull() ? p.colour == q.colour : p.pixels == q.pixels);
        if (!same)
            return QStringLiteral("piece %1 at (%2, %3)").arg(i).arg(p.rect.x()).arg(p.rect.y());
    }
    return sameStrips(a, b) ? QString() : QStringLiteral("sameStrips disagrees");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture with a flat panel, a see-through corner and noise around, so that every kind of piece is made.
QImage sample()
{
    QImage image(200, 150, QImage::Format_ARGB32);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    }
    QPainter painter(&image);
    painter.fillRect(QRect(40, 30, 120, 90), QColor(254, 254, 225));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, 20, 20), QColor(10, 200, 30, 100));
    return image;
}

} // namespace

class TestPackedStrips : public QObject
{
    Q_OBJECT

private slots:
    // At each density the executable carries a packed frame for, it holds exactly the pieces that the frame's PNG
    // for that density turns into.
    void carriedFrameIsThePngsPieces_data()
    {
        QTest::addColumn<QString>("png");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("100 %") << QStringLiteral(":/pictures/frame.png") << 1.0;
        QTest::newRow("125 %") << QStringLiteral(":/pictures/frame@1.25x.png") << 1.25;
        QTest::newRow("150 %") << QStringLiteral(":/pictures/frame@1.5x.png") << 1.5;
        QTest::newRow("200 %") << QStringLiteral(":/pictures/frame@2x.png") << 2.0;
    }
    void carriedFrameIsThePngsPieces()
    {
        QFETCH(QString, png);
        QFETCH(qreal, scale);
        const QImage rows = readPng(png);
        QVERIFY(!rows.isNull());
        const StripPicture expected = stripsOf(rows, scale, pngRowFormat);
        const StripPicture packed = unpackStrips(fileBytes(packedStripsPath(png)));
        QVERIFY2(packed.pieces.size() > 1, "nothing unpacked");
        QCOMPARE(firstDifference(packed, expected), QString());
        // The panel is a colour, not pixels, in the packed form as in the decoded one.
        QVERIFY(packed.pixelBytes() < qsizetype(packed.size.width()) * packed.size.height() * 4 / 2);
    }

    // Any strips come back as they went: opaque pieces, premultiplied see-through ones and one-colour spans.
    void packedAndUnpacked()
    {
        const StripPicture strips = stripsOf(sample(), 1.5, QImage::Format_ARGB32);
        bool opaque = false, premultiplied = false, flat = false;
        for (const StripPicture::Piece& piece : strips.pieces) {
            opaque |= piece.pixels.format() == QImage::Format_RGB32;
            premultiplied |= piece.pixels.format() == QImage::Format_ARGB32_Premultiplied;
            flat |= piece.pixels.isNull();
        }
        QVERIFY(opaque && premultiplied && flat);
        const QByteArray packed = packStrips(strips);
        QVERIFY(!packed.isEmpty());
        const StripPicture back = unpackStrips(packed);
        QCOMPARE(firstDifference(back, strips), QString());
        QCOMPARE(painted(back), painted(strips));
    }

    // Damaged or foreign data unpacks to nothing at all, never to part of a picture.
    void damageRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray packed = packStrips(stripsOf(sample(), 1, QImage::Format_ARGB32));
        const auto flipped = [&](qsizetype at) {
            QByteArray bytes = packed;
            bytes[at] = char(bytes[at] ^ 0x20);
            return bytes;
        };
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("cut in half") << packed.left(packed.size() / 2);
        QTest::newRow("last byte missing") << packed.chopped(1);
        QTest::newRow("a byte too many") << packed + '\0';
        QTest::newRow("a byte changed in the header") << flipped(6);
        QTest::newRow("a byte changed in the pixels") << flipped(packed.size() / 2);
        QTest::newRow("a byte changed in the last block") << flipped(packed.size() - 10);
        QTest::newRow("a PNG") << fileBytes(QStringLiteral(":/pictures/frame.png"));
    }
    void damageRefused()
    {
        QFETCH(QByteArray, bytes);
        const StripPicture got = unpackStrips(bytes);
        QVERIFY2(got.pieces.empty(), qPrintable(QStringLiteral("%1 pieces unpacked").arg(got.pieces.size())));
        QVERIFY(got.size.isEmpty());
    }

    // The picture control shows the PNG when what is packed beside it is damaged or made for another size.
    void pictureControlFallsBackToThePng_data()
    {
        QTest::addColumn<QByteArray>("beside");
        const QImage image = sample();
        const QByteArray packed = packStrips(stripsOf(image, 1, QImage::Format_ARGB32));
        QByteArray damaged = packed;
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 1);
        QTest::newRow("damaged") << damaged;
        QTest::newRow("another size") << packStrips(stripsOf(image.copy(0, 0, 100, 150), 1, QImage::Format_ARGB32));
        QTest::newRow("another density") << packStrips(stripsOf(image, 2, QImage::Format_ARGB32));
        QTest::newRow("whole, for comparison") << packed;
    }
    void pictureControlFallsBackToThePng()
    {
        QFETCH(QByteArray, beside);
        const QImage image = sample();
        QTemporaryDir dir;
        const auto save = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QByteArray png;
        {
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        }
        QVERIFY(save(QStringLiteral("p.png"), png));
        QVERIFY(save(QStringLiteral("p.strips"), beside));
        const TdxSmartImage picture(dir.filePath(QStringLiteral("p.png")));
        const StripPicture& held = picture.at(1);
        QCOMPARE(firstDifference(held, stripsOf(image, 1, QImage::Format_ARGB32)), QString());
    }
};

QTEST_MAIN(TestPackedStrips)
#include "test_packed_strips.moc"
