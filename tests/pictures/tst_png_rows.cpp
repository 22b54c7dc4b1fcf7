// The PNG row back-end this executable is built with (libpng's rows, or Qt's image reader as on Windows): the
// pictures the viewer carries decode to the pixels a reference decoder gives, and a damaged or unusual file gives
// either the right pixels or a plain failure, never a crash and never a partly filled picture. The same source is
// built once per back-end.

#include "PngRows.h"
#include "TdxSmartImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A picture whose every row differs and whose pixels deflate poorly, so that the compressed data spans most of the
// file and a cut anywhere in it lands among rows; most pixels translucent, some opaque.
QImage sample()
{
    QImage image(61, 47, QImage::Format_RGBA8888);
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = image.scanLine(y);
        for (int x = 0; x < image.width() * 4; ++x) {
            state = state * 1103515245 + 12345;
            line[x] = quint8(state >> 16);
        }
        if (y % 3 == 0)
            line[3] = 0xff; // an opaque pixel now and then
    }
    return image;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Written with libpng: Qt's writer makes no interlaced files, and the 16-bit values are chosen here.
// At 16 bits each 8-bit value v becomes v * 257 moved by half a step down (lower half) or up (upper half): rounded
// back it is v, but for most values its high byte alone is one off.
QByteArray writePng(const QImage& rgba, int bitDepth, bool interlaced)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<png_byte>> rows(std::size_t(rgba.height()));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        auto& row = rows[std::size_t(y)];
        for (int x = 0; x < rgba.width() * 4; ++x) {
            if (bitDepth == 16) {
                const int wide = std::clamp(line[x] * 257 + (line[x] < 128 ? -127 : 127), 0, 0xffff);
                row.push_back(png_byte(wide >> 8));
                row.push_back(png_byte(wide & 0xff));
            } else {
                row.push_back(line[x]);
            }
        }
        pointers.push_back(row.data());
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    // Many small data chunks, as large pictures have: a reader then has rows in hand before it meets a fault.
    png_set_compression_buffer_size(png, 512);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), bitDepth, PNG_COLOR_TYPE_RGB_ALPHA,
        interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Chunk
{
    QByteArray type;
    qsizetype at; // of its length field
    qsizetype length; // of its data
};

std::vector<Chunk> chunks(const QByteArray& png)
{
    std::vector<Chunk> found;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        found.push_back({png.mid(at + 4, 4), at, length});
        at += 12 + length;
    }
    return found;
}

std::vector<Chunk> chunks(const QByteArray& png, const char* type)
{
    std::vector<Chunk> found;
    for (const Chunk& c : chunks(png)) {
        if (c.type == type)
            found.push_back(c);
    }
    return found;
}

// The file up to `fraction` of the way through its picture data, chunk headers and all.
QByteArray cutAt(const QByteArray& png, double fraction)
{
    const std::vector<Chunk> data = chunks(png, "IDAT");
    const qsizetype begin = data.front().at, end = data.back().at + 12 + data.back().length;
    return png.left(begin + qsizetype(double(end - begin) * fraction));
}

QByteArray flipped(QByteArray png, qsizetype at)
{
    png[at] = char(png[at] ^ 0x10);
    return png;
}

// What the back-end made of `png`: the picture, or nothing when it said it could not read it whole.
struct Decoded
{
    bool read = false;
    int rows = 0;
    QImage image;
};

Decoded decode(const QByteArray& png)
{
    Decoded result;
    const QSize size = pngSize(png);
    QImage image(size.isValid() ? size : QSize(1, 1), pngRowFormat);
    image.fill(Qt::transparent);
    result.read = readPngRows(png, [&](const QRgb* row) {
        if (result.rows < image.height())
            std::memcpy(image.scanLine(result.rows), row, std::size_t(image.width()) * 4);
        ++result.rows;
    });
    result.image = image;
    return result;
}

// The first pixel where two pictures differ, for a failure message.
QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            if (a != e)
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// The verdict every damaged or unusual file must meet: a plain failure, or every row, right. A file of the kind the
// executable carries must be read.
enum class Refusal { Allowed, Wrong };
void expectRightOrRefused(const QByteArray& png, const QImage& expected, Refusal refusal = Refusal::Allowed)
{
    const Decoded got = decode(png);
    if (refusal == Refusal::Wrong)
        QVERIFY2(got.read, "refused, though it is a plain 8-bit RGBA file like the ones the executable carries");
    if (got.read) {
        QCOMPARE(got.rows, expected.height());
        const QString difference = firstDifference(got.image, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("read as whole, but ") + difference));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();
    const QImage whole = readPng(path);
    QVERIFY2(whole.isNull() || firstDifference(whole, expected).isEmpty(), "readPng gave a wrong picture");
    QCOMPARE(whole.isNull(), !got.read);
}

} // namespace

class TestPngRows : public QObject
{
    Q_OBJECT

private slots:
    // Every picture the executable carries, against Qt's own PNG decoder.
    void carriedPictures_data()
    {
        QTest::addColumn<QString>("path");
        const QDir pictures(QStringLiteral(":/pictures"));
        const QStringList names = pictures.entryList({QStringLiteral("*.png")});
        QVERIFY2(names.contains(QStringLiteral("frame.png")), "the carried pictures are not linked in");
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << pictures.filePath(name);
    }
    void carriedPictures()
    {
        QFETCH(QString, path);
        const QImage expected = QImage(path, "png").convertToFormat(pngRowFormat);
        QVERIFY(!expected.isNull());
        const QByteArray png = pngBytes(path);
        QCOMPARE(pngSize(png), expected.size());
        const Decoded got = decode(png);
        QVERIFY(got.read);
        QCOMPARE(got.rows, expected.height());
        QCOMPARE(firstDifference(got.image, expected), QString());
        QCOMPARE(firstDifference(readPng(path), expected), QString());
    }

    // Files a back-end may refuse, but must never misread; the plain 8-bit one, the executable's own kind, it must
    // read. The expected pixels are the sample's own. The other colour types come from Qt's writer, which picks
    // the PNG type from the image's format.
    void unusualFiles_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("colourType"); // PNG's: 0 grey, 2 RGB, 3 palette, 6 RGBA
        QTest::addColumn<bool>("mustRead");
        const QImage image = sample();
        QTest::newRow("8-bit") << writePng(image, 8, false) << image << 8 << 6 << true;
        QTest::newRow("16-bit") << writePng(image, 16, false) << image << 16 << 6 << false;
        QTest::newRow("interlaced") << writePng(image, 8, true) << image << 8 << 6 << false;
        QTest::newRow("16-bit interlaced") << writePng(image, 16, true) << image << 16 << 6 << false;
        // Qt's writer: the PNG's colour type follows the image's format.
        const auto viaQt = [&](QImage::Format format) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.convertToFormat(format).save(&buffer, "png");
            return png;
        };
        const auto as
            = [&](QImage::Format format) { return image.convertToFormat(format).convertToFormat(pngRowFormat); };
        QTest::newRow("no alpha") << viaQt(QImage::Format_RGB888) << as(QImage::Format_RGB888) << 8 << 2 << false;
        QTest::newRow("grey") << viaQt(QImage::Format_Grayscale8) << as(QImage::Format_Grayscale8) << 8 << 0 << false;
        QTest::newRow("16-bit grey") << viaQt(QImage::Format_Grayscale16) << as(QImage::Format_Grayscale16) << 16 << 0
                                     << false;
        QTest::newRow("palette") << viaQt(QImage::Format_Indexed8) << as(QImage::Format_Indexed8) << 8 << 3 << false;
    }
    void unusualFiles()
    {
        QFETCH(QByteArray, png);
        QFETCH(QImage, expected);
        QFETCH(int, depth);
        QFETCH(int, colourType);
        QVERIFY(!png.isEmpty());
        const Chunk header = chunks(png, "IHDR").front();
        QCOMPARE(int(quint8(png[header.at + 16])), depth); // the fixture is what its row says
        QCOMPARE(int(quint8(png[header.at + 17])), colourType);
        QCOMPARE(pngSize(png), expected.size());
        QFETCH(bool, mustRead);
        expectRightOrRefused(png, expected, mustRead ? Refusal::Wrong : Refusal::Allowed);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("png");
        const QByteArray png = writePng(sample(), 8, false);
        const Chunk header = chunks(png, "IHDR").front(), end = chunks(png, "IEND").front();
        const std::vector<Chunk> data = chunks(png, "IDAT");
        QVERIFY(data.size() > 10); // the cuts below land among the rows
        const Chunk middle = data[data.size() / 2], last = data.back();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the signature") << png.left(5);
        QTest::newRow("cut in the header") << png.left(header.at + 10);
        QTest::newRow("cut before the data") << png.left(data.front().at);
        QTest::newRow("cut after a few rows") << cutAt(png, 0.1);
        QTest::newRow("cut half way") << cutAt(png, 0.5);
        QTest::newRow("cut in the last rows") << png.left(last.at + 8 + last.length - 20);
        QTest::newRow("cut in the data's last CRC") << png.left(last.at + 8 + last.length + 2);
        QTest::newRow("cut before the end") << png.left(end.at);
        QTest::newRow("header CRC") << flipped(png, header.at + 8 + header.length + 1);
        QTest::newRow("data CRC half way") << flipped(png, middle.at + 8 + middle.length + 3);
        QTest::newRow("a data byte against its CRC") << flipped(png, middle.at + 8 + middle.length / 2);
        QTest::newRow("the last data byte against its CRC") << flipped(png, last.at + 8 + last.length - 1);
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, png);
        expectRightOrRefused(png, sample());
    }

    // A file cut among its rows is not read whole by either back-end: it must not pass for a picture.
    void cutAmongRowsFails()
    {
        const QByteArray png = writePng(sample(), 8, false);
        const Decoded got = decode(cutAt(png, 0.5));
        QVERIFY(!got.read);
    }

    // The picture control holds nothing, rather than the rows read before the failure, at either density: straight
    // from the file, and scaled down from the large variant.
    void pictureControlHoldsNothingForACutFile_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("as stored") << 1.0;
        QTest::newRow("large variant") << 2.0;
        QTest::newRow("scaled from the large variant") << 1.5;
    }
    void pictureControlHoldsNothingForACutFile()
    {
        QFETCH(qreal, scale);
        const QImage image = sample();
        const QByteArray small = writePng(image.scaled(image.size() / 2), 8, false);
        const QByteArray large = writePng(image, 8, false);
        QTemporaryDir dir;
        const auto save = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(save(QStringLiteral("p.png"), cutAt(small, 0.5)));
        QVERIFY(save(QStringLiteral("p@2x.png"), cutAt(large, 0.5)));
        const TdxSmartImage picture(dir.filePath(QStringLiteral("p.png")));
        QCOMPARE(picture.size(), image.size() / 2);
        const StripPicture& held = picture.at(scale);
        QVERIFY2(held.pieces.empty(), qPrintable(QStringLiteral("%1 pieces held").arg(held.pieces.size())));
    }
};

QTEST_GUILESS_MAIN(TestPngRows)
#include "tst_png_rows.moc"
