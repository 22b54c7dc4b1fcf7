// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PngEncoder.h"

#include <QtEndian>

#include <array>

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

} // namespace

QByteArray encodePng(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int width = src.width();
    const int height = src.height();

    // Every row unfiltered (filter type 0): for this artwork deflate alone packs tighter than with the per-row
    // filters, and the reader then has no filter to undo, which takes most of its time with the others.
    QByteArray raw(qsizetype(height) * (width * 4 + 1), Qt::Uninitialized);
    char* out = raw.data();
    for (int y = 0; y < height; ++y) {
        *out++ = 0;
        const auto* pixels = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = char(qRed(pixels[x]));
            *out++ = char(qGreen(pixels[x]));
            *out++ = char(qBlue(pixels[x]));
            *out++ = char(qAlpha(pixels[x]));
        }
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
