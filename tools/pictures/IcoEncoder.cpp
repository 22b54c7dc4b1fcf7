// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "IcoEncoder.h"

#include <QtEndian>

namespace {

void appendLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray encodeIco(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int width = src.width();
    const int height = src.height();
    Q_ASSERT(width > 0 && width < 256 && height > 0 && height < 256);

    constexpr int directorySize = 6 + 16;
    constexpr int infoHeaderSize = 40;
    const int colourBytes = width * height * 4;
    const int maskStride = (width + 31) / 32 * 4;
    const int maskBytes = maskStride * height;
    const int imageBytes = infoHeaderSize + colourBytes + maskBytes;

    QByteArray out;
    out.reserve(directorySize + imageBytes);
    appendLe16(out, 0); // reserved
    appendLe16(out, 1); // resource type: icon
    appendLe16(out, 1); // one image
    out.append(char(width));
    out.append(char(height));
    out.append(char(0)); // no palette
    out.append(char(0)); // reserved
    appendLe16(out, 1); // colour planes
    appendLe16(out, 32); // bits per pixel
    appendLe32(out, quint32(imageBytes));
    appendLe32(out, quint32(directorySize));

    appendLe32(out, infoHeaderSize);
    appendLe32(out, quint32(width));
    appendLe32(out, quint32(height * 2)); // the colour bitmap and the mask, stacked
    appendLe16(out, 1);
    appendLe16(out, 32);
    appendLe32(out, 0); // uncompressed
    appendLe32(out, quint32(colourBytes + maskBytes));
    for (int i = 0; i < 4; ++i)
        appendLe32(out, 0); // resolution and palette fields unused

    // Rows run bottom-up, pixels in blue-green-red-alpha order.
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    // The mask marks fully transparent pixels for displays that ignore alpha.
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QByteArray bits(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = char(quint8(bits[x / 8]) | (0x80 >> (x % 8)));
        }
        out.append(bits);
    }
    return out;
}
