// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PngRows.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The format is named, never guessed: guessing has Qt load every image plugin there is to ask each.
template <typename Use> auto withReader(const QByteArray& bytes, Use use)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return use(reader);
}

} // namespace

// Without libpng: the whole picture is decoded first, then handed on row by row.
bool readPngRows(const QByteArray& bytes, const std::function<void(const QRgb* row)>& row)
{
    QImage image = withReader(bytes, [](QImageReader& reader) { return reader.read(); });
    if (image.isNull())
        return false;
    image.convertTo(pngRowFormat);
    for (int y = 0; y < image.height(); ++y)
        row(reinterpret_cast<const QRgb*>(image.constScanLine(y)));
    return true;
}

QSize pngSize(const QByteArray& bytes)
{
    return withReader(bytes, [](QImageReader& reader) { return reader.size(); });
}
