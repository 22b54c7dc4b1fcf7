#include "StripPicture.h"

#include <QPainter>

#include <cstring>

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

// Opaque pixels go to the screen as they are; others are premultiplied once here rather than at every paint.
QImage ready(QImage pixels, bool opaque)
{
    if (opaque)
        pixels.reinterpretAsFormat(QImage::Format_RGB32);
    else
        pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    return pixels;
}

} // namespace

void StripBuilder::closeStrip()
{
    if (m_rows == 0)
        return;
    if (m_rowFormat != QImage::Format_ARGB32) {
        // In place, once for the strip's rows. On little-endian machines red and blue trade places, in a loop the
        // compiler vectorises: Qt's conversions take four to six times as many instructions a pixel.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            m_strip.reinterpretAsFormat(QImage::Format_ARGB32);
            auto* pixels = reinterpret_cast<QRgb*>(m_strip.bits());
            const qsizetype count = qsizetype(m_strip.width()) * m_rows;
            for (qsizetype i = 0; i < count; ++i) {
                const QRgb p = pixels[i];
                pixels[i] = (p & 0xff00ff00) | (p >> 16 & 0xff) | (p & 0xff) << 16;
            }
        } else {
            m_strip.convertTo(QImage::Format_ARGB32);
        }
    }
    const int width = m_strip.width();
    const auto* first = reinterpret_cast<const QRgb*>(m_strip.constScanLine(0));
    // Bits in which each column differs from its top pixel somewhere down the strip: a branch-free loop the compiler
    // vectorises, since it runs over every pixel of the picture.
    std::vector<QRgb> differs(std::size_t(width), 0);
    QRgb alpha = 0xff000000;
    for (int y = 1; y < m_rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_strip.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            alpha &= line[x];
            differs[std::size_t(x)] |= line[x] ^ first[x];
        }
    }
    for (int x = 0; x < width; ++x)
        alpha &= first[x];
    const auto uniform = [&](int x) { return differs[std::size_t(x)] == 0; };
    const bool opaque = (alpha & 0xff000000) == 0xff000000;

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
        if (right > left) {
            m_picture.pieces.push_back({QRect(left, m_top, right - left, m_rows),
                ready(m_strip.copy(left, 0, right - left, m_rows), opaque), 0});
        }
    };
    if (spanWidth >= kMinimumSpan) {
        add(0, spanLeft);
        m_picture.pieces.push_back({QRect(spanLeft, m_top, spanWidth, m_rows), QImage(), first[spanLeft]});
        add(spanLeft + spanWidth, width);
    } else {
        add(0, width);
    }
    m_top += m_rows;
    m_rows = 0;
    m_strip.reinterpretAsFormat(m_rowFormat);
}
