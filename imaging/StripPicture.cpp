// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StripPicture.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

void StripPicture::paint(QPainter& painter) const
{
    for (const Piece& piece : pieces) {
        if (piece.pixels.isNull())
            painter.fillRect(piece.rect, QColor::fromRgba(piece.colour));
        else
            painter.drawImage(piece.rect.topLeft(), piece.pixels);
    }
}

qsizetype StripPicture::pixelBytes() const
{
    qsizetype bytes = 0;
    for (const Piece& piece : pieces)
        bytes += piece.pixels.sizeInBytes();
    return bytes;
}

StripBuilder::StripBuilder(QSize size, qreal scale, QImage::Format rowFormat)
    : m_rowFormat(rowFormat)
    , m_strip(size.width(), kStripHeight, rowFormat)
{
    m_picture.size = size;
    m_picture.scale = scale;
}

void StripBuilder::addRow(const QRgb* row)
{
    std::memcpy(m_strip.scanLine(m_rows), row, std::size_t(m_strip.width()) * sizeof(QRgb));
    if (++m_rows == kStripHeight)
        closeStrip();
}

StripPicture StripBuilder::finish()
{
    closeStrip();
    m_strip = QImage();
    return std::move(m_picture);
}

namespace {

// A pixel as the strip holds it, as ARGB32: the row format's bytes in ARGB32's order. A byte permutation, so it may
// also be applied to the AND of many pixels.
QRgb toArgb(quint32 pixel, QImage::Format rowFormat)
{
    if (rowFormat == QImage::Format_ARGB32)
        return pixel;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        return (pixel & 0xff00ff00) | (pixel >> 16 & 0xff) | (pixel & 0xff) << 16;
    else
        return pixel >> 8 | pixel << 24;
}

} // namespace

QImage StripBuilder::piece(int left, int right) const
{
    // Red and blue trade places while the piece is copied, in a loop the compiler vectorises, and only for the
    // pixels kept: Qt's conversions take four to six times as many instructions a pixel.
    QImage pixels(right - left, m_rows, QImage::Format_ARGB32);
    quint32 all = 0xffffffff;
    for (int y = 0; y < m_rows; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(m_strip.constScanLine(y)) + left;
        auto* to = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < right - left; ++x) {
            to[x] = toArgb(from[x], m_rowFormat);
            all &= to[x];
        }
    }
    // Opaque pixels go to the screen as they are; others are premultiplied once here rather than at every paint.
    if (qAlpha(all) == 0xff)
        pixels.reinterpretAsFormat(QImage::Format_RGB32);
    else
        pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    return pixels;
}

void StripBuilder::closeStrip()
{
    if (m_rows == 0)
        return;
    const int width = m_strip.width();
    const auto* first = reinterpret_cast<const quint32*>(m_strip.constScanLine(0));
    // Bits in which each column differs from its top pixel somewhere down the strip. Only columns in a run of one
    // colour along the top row, wide enough to be worth a piece, can make a span, so only they are looked at: a
    // branch-free loop the compiler vectorises. The row format does not matter to it.
    std::vector<quint32> differs(std::size_t(width), 0);
    std::vector<std::pair<int, int>> candidates;
    for (int x = 0; x < width;) {
        int end = x + 1;
        while (end < width && first[end] == first[x])
            ++end;
        if (end - x >= kMinimumSpan)
            candidates.emplace_back(x, end);
        else
            std::fill(differs.begin() + x, differs.begin() + end, 1);
        x = end;
    }
    for (int y = 1; y < m_rows && !candidates.empty(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(m_strip.constScanLine(y));
        for (const auto& [left, right] : candidates) {
            for (int x = left; x < right; ++x)
                differs[std::size_t(x)] |= line[x] ^ first[x];
        }
    }
    const auto uniform = [&](int x) { return differs[std::size_t(x)] == 0; };

    // The widest run of uniform columns in one colour.
    int spanLeft = 0, spanWidth = 0;
    for (int x = 0; x < width;) {
        int end = x;
        while (end < width && uniform(end) && first[end] == first[x])
            ++end;
        if (end - x > spanWidth) {
            spanLeft = x;
            spanWidth = end - x;
        }
        x = std::max(end, x + 1);
    }

    auto add = [&](int left, int right) {
        if (right > left)
            m_picture.pieces.push_back({QRect(left, m_top, right - left, m_rows), piece(left, right), 0});
    };
    if (spanWidth >= kMinimumSpan) {
        add(0, spanLeft);
        m_picture.pieces.push_back(
            {QRect(spanLeft, m_top, spanWidth, m_rows), QImage(), toArgb(first[spanLeft], m_rowFormat)});
        add(spanLeft + spanWidth, width);
    } else {
        add(0, width);
    }
    m_top += m_rows;
    m_rows = 0;
}
