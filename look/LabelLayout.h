// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a text block sizes itself and places its lines; pure so it can be tested without fonts.

#include <QRect>
#include <QStringList>
#include <span>

enum class TBiDiMode { LeftToRight, RightToLeft };

// Captions hold their lines joined by carriage returns; every line counts, even an empty one.
QStringList splitCaption(const QString& caption);

// The box a block takes once sized to its text: as wide as its widest line (rounded up), one line
// height per line, keeping its right edge when it reads right to left and its left edge otherwise.
QRect autoSizedBox(const QRect& stored, TBiDiMode mode, std::span<const qreal> lineWidths, int lineHeight);

// The room a block's widget takes in a parent `parentWidth` wide, known before its text is shaped: its lines' height,
// and across from the box's fixed edge to the parent's far edge, so that the block fits however wide its text turns
// out (what would stand beyond the parent could not be seen anyway); `margin` more all round for glyph parts that
// stand out of the box.
QRect blockReach(const QRect& stored, TBiDiMode mode, int lineCount, int lineHeight, int parentWidth, int margin);

// Left edge of a line within the sized block: right-aligned for right to left, left-aligned otherwise.
qreal lineLeft(int blockWidth, qreal lineWidth, TBiDiMode mode);
