#pragma once

// Reads a PNG picture one row at a time, so that the whole picture need not be held while it is turned into what is
// shown. One implementation per build: libpng's row reader where the library is there, Qt's image reader otherwise.

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <functional>

// How a row's pixels lie in memory: red, green, blue and alpha bytes, as PNG stores them, so that nothing is reordered
// while inflating; the strips reorder whole blocks of rows at once.
inline constexpr QImage::Format pngRowFormat = QImage::Format_RGBA8888;

// Calls `row` once per row, top to bottom, with the row's pixels in `pngRowFormat`; false when the data is not a
// picture that could be read whole.
bool readPngRows(const QByteArray& png, const std::function<void(const QRgb* row)>& row);
