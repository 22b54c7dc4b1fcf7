// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Strips made in the test from a whole picture, and strips painted over magenta, which shows any pixel they miss.

#include "StripPicture.h"

#include <QImage>
#include <QPainter>

inline StripPicture stripsOf(const QImage& picture, qreal scale, QImage::Format rowFormat = QImage::Format_ARGB32)
{
    const QImage image = picture.convertToFormat(rowFormat);
    StripBuilder builder(image.size(), scale, rowFormat);
    for (int y = 0; y < image.height(); ++y)
        builder.addRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)));
    return builder.finish();
}

inline QImage painted(const StripPicture& picture)
{
    QImage out(picture.size, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    QPainter painter(&out);
    picture.paint(painter);
    return out;
}
