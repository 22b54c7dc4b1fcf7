// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"

#include <algorithm>

// Samples are factor times the output size in each direction, and the painter is scaled by factor,
// so callers draw in output pixels: a 64 by 64 canvas at factor 4 paints into 256 by 256 samples.
SupersampledCanvas::SupersampledCanvas(QSize size, int factor, QColor ground)
    : m_samples(size * factor, QImage::Format_ARGB32_Premultiplied)
    , m_factor(factor)
{
    m_samples.fill(ground.alpha() == 0 ? QColor(0, 0, 0, 0) : ground);
    m_painter = std::make_unique<QPainter>(&m_samples);
    // Each sample is either covered or not and its colour is replaced, not blended; all smoothing
    // comes from averaging in downsample.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->setPen(Qt::NoPen);
    m_painter->scale(factor, factor);
}

SupersampledCanvas::~SupersampledCanvas() = default;

void SupersampledCanvas::fill(const QPainterPath& path, QColor colour)
{
    // With Source composition a translucent colour would overwrite what lies below instead of
    // mixing with it.
    Q_ASSERT(colour.alpha() == 255);
    m_painter->fillPath(path, colour);
}

void SupersampledCanvas::fillRect(const QRectF& rect, QColor colour)
{
    QPainterPath path;
    path.addRect(rect);
    fill(path, colour);
}

void SupersampledCanvas::fillEllipse(QPointF centre, qreal rx, qreal ry, QColor colour)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    fill(path, colour);
}

QImage SupersampledCanvas::result()
{
    // The painter must end before the samples are read, and the canvas takes no more drawing
    // afterwards.
    m_painter.reset();
    return downsample(m_samples, m_factor);
}

// Each output pixel averages one factor by factor block; samples beyond a whole multiple of factor
// are dropped.
QImage downsample(const QImage& samples, int factor)
{
    const QImage src = samples.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = src.width() / factor;
    const int height = src.height() / factor;
    const int count = factor * factor;
    QImage out(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < factor; ++sy) {
                const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y * factor + sy));
                for (int sx = 0; sx < factor; ++sx) {
                    const QRgb p = row[x * factor + sx];
                    a += qAlpha(p);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            // Rounded mean coverage: at factor 2, two opaque samples out of four give a = 510 and
            // alpha (510 + 2) / 4 = 128.
            const int alpha = (a + count / 2) / count;
            // This also covers a nonzero sum too small to round up, and it keeps the division
            // below from ever seeing a = 0.
            if (alpha == 0) {
                dst[x] = 0;
                continue;
            }
            // Straight colour from the premultiplied sums: c = sum(c) / sum(a) * 255.
            auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
            dst[x] = qRgba(straight(r), straight(g), straight(b), alpha);
        }
    }
    return out;
}

void fillVerticalGradient(QImage& image, const QRect& rect, QColor top, QColor bottom)
{
    const QRect area = rect.intersected(image.rect());
    // Kept at least 1 so a one-row rectangle never divides by zero; with height 3, span is 2 and
    // the middle row gets (top + bottom + 1) / 2.
    const int span = std::max(1, rect.height() - 1);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Measured from the unclipped rectangle, so a partly visible gradient keeps the same
        // colours it would have whole.
        const int t = y - rect.top();
        auto mix = [t, span](int a, int b) { return (a * (span - t) + b * t + span / 2) / span; };
        const QRgb colour
            = qRgb(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, colour);
    }
}
