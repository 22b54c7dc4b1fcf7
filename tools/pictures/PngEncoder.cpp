// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PngEncoder.h"

#include <QtEndian>

#include <stdexcept>
#include <zlib.h>

namespace {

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
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.constData());
    appendBigEndian(out, quint32(crc32(crc32(0, Z_NULL, 0), bytes, uInt(typed.size()))));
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

    QByteArray zlibStream(qsizetype(compressBound(uLong(raw.size()))), Qt::Uninitialized);
    uLongf packed = uLongf(zlibStream.size());
    if (compress2(reinterpret_cast<Bytef*>(zlibStream.data()), &packed, reinterpret_cast<const Bytef*>(raw.constData()),
            uLong(raw.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        throw std::runtime_error("zlib could not pack the picture's rows");
    zlibStream.truncate(qsizetype(packed));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "sRGB", QByteArray(1, '\0')); // rendering intent: perceptual
    appendChunk(png, "IDAT", zlibStream);
    appendChunk(png, "IEND", {});
    return png;
}
