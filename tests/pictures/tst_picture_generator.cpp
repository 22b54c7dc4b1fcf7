// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture generator: the committed pictures are what it draws, it draws the same every time, and its encoders
// and pixel helpers give back exactly what they are given.

#include "Calligraphy.h"
#include "Canvas.h"
#include "IcoEncoder.h"
#include "PackedStrips.h"
#include "PictureSet.h"
#include "PixelFont.h"
#include "PngChunks.h"
#include "PngEncoder.h"
#include "Prerequisites.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

Q_DECLARE_METATYPE(GeneratedFile)

namespace {

// Pixels only: the colour space the sRGB chunk gives the image is checked on its own.
QImage decodedPng(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
    image.setColorSpace(QColorSpace());
    return image;
}

// Deterministic pixels with every kind of alpha, including fully transparent ones that keep a colour; or, for icons,
// whose readers give half-transparent colours back only approximately, opaque and clear pixels alone.
QImage noise(QSize size, quint32 seed, bool partialAlpha = true)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const quint32 v = seed >> 8;
            const int alpha = (seed & 3) == 0 ? 0 : (seed & 3) == 1 || !partialAlpha ? 255 : int(v >> 16 & 0xFF);
            image.setPixel(x, y, qRgba(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 4 & 0xFF), alpha));
        }
    }
    return image;
}

// The window icon's title needs the calligraphic face; without it nothing that draws the icon can run.
#define NEEDS_FACE()                                                                                                   \
    do {                                                                                                               \
        if (!Calligraphy::available())                                                                                 \
            ZH_MISSING(QStringLiteral("the calligraphic face at %1 (Debian: fonts-hosny-amiri)")                       \
                           .arg(Calligraphy::faceFile()));                                                             \
    } while (false)

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestPictureGenerator : public QObject
{
    Q_OBJECT

    QList<GeneratedFile> generated;

private slots:
    void initTestCase()
    {
        if (Calligraphy::available())
            generated = PictureSet::generate();
    }

    // A drawing change without running the generator, or an edited picture, shows up here.
    void committedFilesAreCurrent_data()
    {
        QTest::addColumn<GeneratedFile>("file");
        if (!Calligraphy::available()) { // one row, which says so
            QTest::newRow("without the face") << GeneratedFile{};
            return;
        }
        for (const GeneratedFile& file : PictureSet::generate())
            QTest::newRow(qPrintable(file.path)) << file;
    }
    void committedFilesAreCurrent()
    {
        NEEDS_FACE();
        QFETCH(GeneratedFile, file);
        QFile committed(QDir(QStringLiteral(ZORVANE_RESOURCES_DIR)).filePath(file.path));
        QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
        const QByteArray bytes = committed.readAll();
        // Another LZ4 may pack the same strips differently, so packed strips are compared by what they unpack to.
        if (file.path.endsWith(QLatin1String(".strips"))) {
            const StripPicture expected = unpackStrips(file.bytes);
            QVERIFY(!expected.pieces.empty());
            QVERIFY(sameStrips(unpackStrips(bytes), expected));
            return;
        }
        if (!file.path.endsWith(QLatin1String(".png"))) {
            QVERIFY(bytes == file.bytes);
            return;
        }
        // Another zlib may pack the same pixels differently, so PNGs are compared by their pixels.
        const QImage expected = decodedPng(file.bytes);
        const QImage actual = decodedPng(bytes);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
    }

    void repeatable()
    {
        NEEDS_FACE();
        const QList<GeneratedFile> again = PictureSet::generate();
        QCOMPARE(again.size(), generated.size());
        for (int i = 0; i < again.size(); ++i) {
            QCOMPARE(again[i].path, generated[i].path);
            QVERIFY2(again[i].bytes == generated[i].bytes, qPrintable(again[i].path));
        }
    }

    void themeIconsAreSquare()
    {
        NEEDS_FACE();
        for (int side : PictureSet::themeIconSizes) {
            const QString suffix = QStringLiteral("/%1x%1/apps/%2.png").arg(side).arg(PictureSet::themeIconName);
            const auto file = std::find_if(
                generated.begin(), generated.end(), [&](const GeneratedFile& f) { return f.path.endsWith(suffix); });
            QVERIFY2(file != generated.end(), qPrintable(suffix));
            const QImage icon = decodedPng(file->bytes);
            QCOMPARE(icon.size(), QSize(side, side));
            // Narrower than high: transparent at the sides, opaque down the middle.
            QCOMPARE(qAlpha(icon.pixel(0, side / 2)), 0);
            QCOMPARE(qAlpha(icon.pixel(side / 2, 0)), 255);
            QCOMPARE(qAlpha(icon.pixel(side / 2, side - 1)), 255);
        }
    }

    // The title is shaped, not a row of isolated letters: in "فان" the feh takes its initial form and the alef its
    // final one, glyphs of their own in the face.
    void titleIsJoined()
    {
        NEEDS_FACE();
        QList<quint32> joined = Calligraphy::glyphIndexes(u"فان");
        QList<quint32> isolated;
        for (QStringView letter : {u"ف", u"ا", u"ن"})
            isolated += Calligraphy::glyphIndexes(letter);
        std::sort(joined.begin(), joined.end());
        std::sort(isolated.begin(), isolated.end());
        QVERIFY(!joined.isEmpty());
        QVERIFY(joined != isolated);
        QVERIFY(!Calligraphy::outline(u"زورفان").isEmpty());
    }

    void pngRoundTrip_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("one pixel") << filled(QSize(1, 1), qRgba(10, 20, 30, 255));
        QTest::newRow("transparent") << filled(QSize(3, 2), qRgba(0, 0, 0, 0));
        QTest::newRow("noise") << noise(QSize(37, 19), 1);
        QTest::newRow("one long row") << noise(QSize(300, 1), 2);
        QTest::newRow("one tall column") << noise(QSize(1, 300), 3);
    }
    void pngRoundTrip()
    {
        QFETCH(QImage, image);
        const QByteArray png = encodePng(image);
        QCOMPARE(decodedPng(png), image);
        QCOMPARE(QImage::fromData(png, "PNG").colorSpace(), QColorSpace(QColorSpace::SRgb));

        // Nothing but the format, the colour space and the pixels: no time stamps or text that would vary.
        QList<QByteArray> types;
        for (const PngChunk& chunk : pngChunks(png))
            types << chunk.type;
        QCOMPARE(types, (QList<QByteArray>{"IHDR", "sRGB", "IDAT", "IEND"}));
    }

    void icoRoundTrip_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("window icon size") << noise(QSize(48, 69), 4, false);
        QTest::newRow("mask rows padded") << noise(QSize(33, 2), 5, false);
        QTest::newRow("one pixel") << filled(QSize(1, 1), qRgba(200, 100, 50, 255));
    }
    void icoRoundTrip()
    {
        QFETCH(QImage, image);
        const QByteArray ico = encodeIco(image);
        const auto le16 = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
        const auto le32 = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
        QCOMPARE(le16(2), quint16(1)); // an icon
        QCOMPARE(le16(4), quint16(1)); // holding one image
        QCOMPARE(int(quint8(ico[6])), image.width());
        QCOMPARE(int(quint8(ico[7])), image.height());
        QCOMPARE(le16(12), quint16(32));
        QCOMPARE(qsizetype(le32(14) + le32(18)), ico.size());

        // Decoded by an independent reader, with its mask: a set bit wherever alpha is zero.
        const QImage read = QImage::fromData(ico, "ICO").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(read.size(), image.size());
        const int maskStride = (image.width() + 31) / 32 * 4;
        const int maskStart = int(le32(18)) + 40 + image.width() * image.height() * 4;
        QCOMPARE(qsizetype(maskStart + maskStride * image.height()), ico.size());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = image.pixel(x, y);
                if (qAlpha(expected) != 0)
                    QCOMPARE(read.pixel(x, y), expected);
                else
                    QCOMPARE(qAlpha(read.pixel(x, y)), 0);
                const char maskByte = ico[maskStart + (image.height() - 1 - y) * maskStride + x / 8];
                QCOMPARE(bool(quint8(maskByte) & (0x80 >> (x % 8))), qAlpha(expected) == 0);
            }
        }
    }

    void downsample_data()
    {
        QTest::addColumn<QList<QRgb>>("samples"); // one 2 x 2 block, premultiplied
        QTest::addColumn<QRgb>("pixel");
        QTest::newRow("uniform") << QList<QRgb>(4, qRgb(12, 34, 56)) << qRgb(12, 34, 56);
        QTest::newRow("half black, half white") << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0),
            qRgb(255, 255, 255)} << qRgb(128, 128, 128);
        QTest::newRow("one red sample on clear") << QList<QRgb>{qRgba(255, 0, 0, 255), 0, 0, 0} << qRgba(255, 0, 0, 64);
        QTest::newRow("two colours on clear")
            << QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255), 0, 0} << qRgba(128, 0, 128, 128);
        QTest::newRow("all clear") << QList<QRgb>(4, 0) << QRgb(0);
    }
    void downsample()
    {
        QFETCH(QList<QRgb>, samples);
        QFETCH(QRgb, pixel);
        QImage block(2, 2, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 4; ++i)
            block.setPixel(i % 2, i / 2, samples[i]);
        const QImage out = ::downsample(block, 2);
        QCOMPARE(out.size(), QSize(1, 1));
        QCOMPARE(out.format(), QImage::Format_ARGB32);
        QCOMPARE(QColor::fromRgba(out.pixel(0, 0)), QColor::fromRgba(pixel));
    }

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const QString links = QStringLiteral("Obtenir plus d'informations sur les polices en ligne");
        for (int width : {1, 30, 60, 102, 1000})
            QTest::addRow("%d pixels", width) << links << width;
        QTest::newRow("one word") << QStringLiteral("Personnalisation") << 20;
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QStringList lines = PixelFont::wrap(text, width);
        QCOMPARE(lines.join(QLatin1Char(' ')), text);
        for (const QString& line : lines)
            QVERIFY(PixelFont::textWidth(line) <= width || !line.contains(QLatin1Char(' ')));
        // Greedy: no line could have taken the next line's first word.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QString longer = lines[i] + QLatin1Char(' ') + lines[i + 1].section(QLatin1Char(' '), 0, 0);
            QVERIFY(PixelFont::textWidth(longer) > width);
        }
    }
};

ZH_SKIPPABLE_MAIN(TestPictureGenerator)
#include "tst_picture_generator.moc"
