// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reads a PNG picture one row at a time, so that the whole picture need not be held while it is turned into what is
// shown. One implementation per build: libpng's row reader where the library is there, Qt's image reader otherwise.
// Neither has Qt look for image plugins: the pictures are known to be PNG.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>

// How a row's pixels lie in memory: red, green, blue and alpha bytes, as PNG stores them, so that nothing is reordered
// while inflating; the strips reorder whole blocks of rows at once.
inline constexpr QImage::Format pngRowFormat = QImage::Format_RGBA8888;

// Calls `row` once per row, top to bottom, with the row's pixels in `pngRowFormat`; false when the data is not a
// picture that could be read whole. Rows may have come before a fault is met: on false, drop what was made of them.
bool readPngRows(const QByteArray& png, const std::function<void(const QRgb* row)>& row);

// The picture's size from its header; invalid when the data is not a PNG.
QSize pngSize(const QByteArray& png);

// The bytes of a picture the executable carries (or of a file): resources stored uncompressed are used in place.
QByteArray pngBytes(const QString& path);

// A whole picture in `pngRowFormat`; null when it could not be read.
QImage readPng(const QString& path);
