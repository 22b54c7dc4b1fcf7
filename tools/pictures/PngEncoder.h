// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// Writes an image as PNG with exactly the chunks the picture set needs: 8-bit red-green-blue-alpha, no interlacing,
// an sRGB chunk and nothing else (no time stamp or software text), so the same pixels always give the same bytes.
QByteArray encodePng(const QImage& image);
