// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PngRows.h"

#include <QFile>
#include <QResource>

#include <cstring>

QByteArray pngBytes(const QString& path)
{
    // A path that names no resource is read as a file; a file that cannot be opened gives empty
    // bytes.
    QResource resource(path);
    if (resource.isValid())
        return resource.uncompressedData();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage readPng(const QString& path)
{
    const QByteArray png = pngBytes(path);
    // An invalid header size makes a null image, so data that is not a PNG stops here.
    QImage image(pngSize(png), pngRowFormat);
    if (image.isNull())
        return {};
    int y = 0;
    const auto copy = [&](const QRgb* row) {
        // Rows beyond the header's height are dropped rather than written past the image.
        if (y < image.height())
            std::memcpy(image.scanLine(y++), row, std::size_t(image.width()) * 4);
    };
    // Null unless the reader succeeded and gave exactly as many rows as the header declared.
    return readPngRows(png, copy) && y == image.height() ? image : QImage();
}
