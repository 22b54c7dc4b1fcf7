// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <memory>

// Qt's anti-aliasing and blending take CPU-specific code paths whose rounding differs from machine to machine. To keep
// the pictures identical everywhere, shapes are filled without anti-aliasing and with opaque colours only, at a
// multiple of the target size, and each block of samples is then averaged here in integer arithmetic.
class SupersampledCanvas
{
public:
    // A transparent ground is allowed; everything drawn on it is opaque.
    SupersampledCanvas(QSize size, int factor, QColor ground);
    ~SupersampledCanvas();

    SupersampledCanvas(const SupersampledCanvas&) = delete;
    SupersampledCanvas& operator=(const SupersampledCanvas&) = delete;

    // Coordinates are target pixels; the scale to samples is already applied.
    QPainter& painter() { return *m_painter; }
    void fill(const QPainterPath& path, QColor colour);
    void fillRect(const QRectF& rect, QColor colour);
    void fillEllipse(QPointF centre, qreal rx, qreal ry, QColor colour);

    // Ends drawing. The result is QImage::Format_ARGB32 at the target size.
    QImage result();

private:
    QImage m_samples;
    std::unique_ptr<QPainter> m_painter;
    int m_factor;
};

// Averages each factor-by-factor block of a premultiplied image into one straight-alpha ARGB32 pixel.
QImage downsample(const QImage& samples, int factor);

// Vertical linear gradient over rect, computed per row in integers (Qt's gradient fetchers are CPU-specific too).
void fillVerticalGradient(QImage& image, const QRect& rect, QColor top, QColor bottom);
