// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRgb>
#include <QStringList>
#include <QStringView>

// A small hand-drawn bitmap font for the text inside the fonts-folder screenshot. Pixel-sized text set in whatever
// system font a machine has would take that font's shapes and hinting, which change from one machine to the next.
namespace PixelFont {

// Rows from the top of a capital to the bottom of a descender; capitals stand on row 6.
inline constexpr int glyphHeight = 9;
inline constexpr int baselineRow = 6;

bool covers(QStringView text);
int textWidth(QStringView text);
// Draws text with its top-left corner at (x, top); characters the font lacks stop the generator.
void drawText(QImage& image, int x, int top, QStringView text, QRgb colour);
// Breaks text at spaces into lines no wider than width.
QStringList wrap(QStringView text, int width);

} // namespace PixelFont
