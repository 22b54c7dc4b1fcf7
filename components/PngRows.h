#pragma once

// Reads a PNG picture one row at a time, so that the whole picture need not be held while it is turned into what is
// shown. One implementation per build: libpng's row reader where the library is there, Qt's image reader otherwise.

#include <QByteArray>
#include <QRgb>

#include <functional>

// Calls `row` once per row, top to bottom, with the row's pixels in straight ARGB; false when the data is not a
// picture that could be read whole.
bool readPngRows(const QByteArray& png, const std::function<void(const QRgb* row)>& row);
