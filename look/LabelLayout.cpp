// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LabelLayout.h"

#include <algorithm>
#include <cmath>

// QString::split keeps empty parts, so "a\r\rb" gives three lines and an empty caption one empty
// line; a line feed stays inside its line.
QStringList splitCaption(const QString& caption)
{
    return caption.split(QChar(u'\r'));
}

QRect autoSizedBox(const QRect& stored, TBiDiMode mode, std::span<const qreal> lineWidths, int lineHeight)
{
    const qreal widest = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    const int width = int(std::ceil(widest));
    const int height = int(lineWidths.size()) * lineHeight;
    // Widths {30.2, 12} round up to 31; a right-to-left box stored at left 100, width 50 becomes
    // left 119, width 31, keeping its right edge at 150.
    const int left = mode == TBiDiMode::RightToLeft ? stored.left() + stored.width() - width : stored.left();
    return QRect(left, stored.top(), width, height);
}

QRect blockReach(const QRect& stored, TBiDiMode mode, int lineCount, int lineHeight, int parentWidth, int margin)
{
    // Right to left, the fixed edge is the right one, so the reach runs to the parent's column 0,
    // or further if the box already starts left of it.
    const int left = mode == TBiDiMode::RightToLeft ? std::min(stored.left(), 0) : stored.left();
    const int right = mode == TBiDiMode::RightToLeft ? stored.left() + stored.width()
                                                     : std::max(stored.left() + stored.width(), parentWidth);
    return QRect(left, stored.top(), right - left, lineCount * lineHeight).adjusted(-margin, -margin, margin, margin);
}

qreal lineLeft(int blockWidth, qreal lineWidth, TBiDiMode mode)
{
    return mode == TBiDiMode::RightToLeft ? blockWidth - lineWidth : 0;
}
