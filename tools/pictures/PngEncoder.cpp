#include "PngEncoder.h"

#include <QtEndian>

#include <array>
#include <cstdlib>

namespace {

quint32 crc32(const QByteArray& data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// One filtered scanline per the PNG filter types; the filter with the smallest sum of signed bytes wins, the usual
// heuristic for compressing well.
QByteArray filterRow(const QByteArray& row, const QByteArray& previous)
{
    constexpr int bpp = 4;
    const int n = int(row.size());
    QByteArray best;
    long bestCost = -1;
    for (int type = 0; type < 5; ++type) {
        QByteArray candidate(n + 1, Qt::Uninitialized);
        candidate[0] = char(type);
        long cost = 0;
        for (int i = 0; i < n; ++i) {
            const int x = quint8(row[i]);
            const int a = i >= bpp ? quint8(row[i - bpp]) : 0;
            const int b = quint8(previous[i]);
            const int c = i >= bpp ? quint8(previous[i - bpp]) : 0;
            int predicted = 0;
            switch (type) {
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = paeth(a, b, c);
                break;
            default:
                break;
            }
            const auto value = quint8(x - predicted);
            candidate[i + 1] = char(value);
            cost += std::abs(int(qint8(value)));
        }
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = candidate;
        }
    }
    return best;
}

} // namespace

QByteArray encodePng(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int width = src.width();
    const int height = src.height();

    QByteArray raw;
    raw.reserve(height * (width * 4 + 1));
    QByteArray previous(width * 4, '\0');
    for (int y = 0; y < height; ++y) {
        QByteArray row(width * 4, Qt::Uninitialized);
        const auto* pixels = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x * 4] = char(qRed(pixels[x]));
            row[x * 4 + 1] = char(qGreen(pixels[x]));
            row[x * 4 + 2] = char(qBlue(pixels[x]));
            row[x * 4 + 3] = char(qAlpha(pixels[x]));
        }
        raw.append(filterRow(row, previous));
        previous = row;
    }

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)); // bit depth
    header.append(char(6)); // colour type: red, green, blue, alpha
    header.append(char(0)); // compression: deflate
    header.append(char(0)); // filter method
    header.append(char(0)); // no interlacing

    // qCompress puts a 4-byte length in front of the zlib stream; PNG wants the bare stream.
    const QByteArray zlibStream = qCompress(raw, 9).mid(4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "sRGB", QByteArray(1, '\0')); // rendering intent: perceptual
    appendChunk(png, "IDAT", zlibStream);
    appendChunk(png, "IEND", {});
    return png;
}
