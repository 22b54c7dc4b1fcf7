// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AreaScaler.h"

#include <algorithm>

// Positions are counted in units of 1 / (from * to) of the picture's extent: a source pixel is `to` units long and a
// result pixel `from` units, so every overlap is a whole number and the weights of a result pixel add up to `from`.

AreaScaler::AreaScaler(QSize from, QSize to, RowSink sink)
    : m_from(from)
    , m_to(to)
    , m_perArea(1.0 / (double(from.width()) * from.height()))
    , m_sink(std::move(sink))
    , m_reduced(std::size_t(to.width()) * 4)
    , m_sum(std::size_t(to.width()) * 4)
    , m_out(std::size_t(to.width()))
{
    Q_ASSERT(to.width() > 0 && to.height() > 0 && to.width() <= from.width() && to.height() <= from.height());
    const qint64 fw = from.width(), tw = to.width();
    m_columns.reserve(std::size_t(fw));
    for (qint64 i = 0; i < fw; ++i) {
        const qint64 at = i * tw, end = at + tw;
        const qint64 out = at / fw, split = (out + 1) * fw;
        m_columns.push_back({int(out), quint32(std::min(end, split) - at), quint32(std::max<qint64>(0, end - split))});
    }
}

void AreaScaler::addRow(const QRgb* row)
{
    if (m_resultRow >= m_to.height())
        return;
    std::fill(m_reduced.begin(), m_reduced.end(), 0);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        const quint32 b = qBlue(row[i]), g = qGreen(row[i]), r = qRed(row[i]), a = qAlpha(row[i]);
        quint32* out = &m_reduced[std::size_t(c.out) * 4];
        out[0] += c.first * b;
        out[1] += c.first * g;
        out[2] += c.first * r;
        out[3] += c.first * a;
        if (c.second) {
            out[4] += c.second * b;
            out[5] += c.second * g;
            out[6] += c.second * r;
            out[7] += c.second * a;
        }
    }

    const qint64 fh = m_from.height(), th = m_to.height();
    for (qint64 at = m_sourceRow * th, end = at + th; at < end && m_resultRow < th;) {
        const qint64 next = std::min(end, (m_resultRow + 1) * fh);
        const auto weight = quint64(next - at);
        for (std::size_t k = 0; k < m_sum.size(); ++k)
            m_sum[k] += weight * m_reduced[k];
        at = next;
        if (at == (m_resultRow + 1) * fh)
            emitRow();
    }
    ++m_sourceRow;
}

void AreaScaler::emitRow()
{
    auto mean = [&](std::size_t k) { return int(double(m_sum[k]) * m_perArea + 0.5); };
    for (std::size_t x = 0; x < m_out.size(); ++x)
        m_out[x] = qRgba(mean(4 * x + 2), mean(4 * x + 1), mean(4 * x), mean(4 * x + 3));
    m_sink(m_out.data());
    std::fill(m_sum.begin(), m_sum.end(), 0);
    ++m_resultRow;
}
