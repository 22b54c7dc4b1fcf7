// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A picture ready to paint at one screen density, held as horizontal strips of device pixels. A span of columns that
// is one colour all down a strip (the frame picture's centre panel) is held as that colour instead of as pixels, so
// a frame costs little more memory than its border.

#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

class StripPicture
{
public:
    struct Piece
    {
        QRect rect; // in the picture's device pixels
        QImage pixels; // null: the rectangle is filled with `colour`
        QRgb colour = 0;
    };

    QSize size; // in device pixels
    qreal scale = 0; // device pixels per layout pixel; 0 while nothing is held
    std::vector<Piece> pieces;

    // One picture pixel per painter unit, the top-left corner at the painter's origin.
    void paint(QPainter& painter) const;
    // Memory the pixels take, in bytes.
    qsizetype pixelBytes() const;
};

// Gathers a picture's rows, top to bottom, into strips.
class StripBuilder
{
public:
    static constexpr int kStripHeight = 32;
    // Narrower one-colour spans are not worth a piece of their own.
    static constexpr int kMinimumSpan = 64;

    // Rows come in `rowFormat`, straight (not premultiplied) 32 bits a pixel: ARGB32 or RGBA8888.
    StripBuilder(QSize size, qreal scale, QImage::Format rowFormat = QImage::Format_ARGB32);

    void addRow(const QRgb* row);
    // The picture, once every row has been added.
    StripPicture finish();

private:
    void closeStrip();
    // Columns [left, right) of the rows gathered, ready to paint.
    QImage piece(int left, int right) const;

    StripPicture m_picture;
    QImage::Format m_rowFormat;
    QImage m_strip; // the strip being filled
    int m_rows = 0; // rows filled in it
    int m_top = 0; // its first row in the picture
};
