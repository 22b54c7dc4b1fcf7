#include "AreaScaler.h"

#include <algorithm>

// Positions are counted in units of 1 / (from * to) of the picture's extent: a source pixel is `to` units long and a
// result pixel `from` units, so every overlap is a whole number and the weights of a result pixel add up to `from`.

AreaScaler::AreaScaler(QSize from, QSize to, RowSink sink)
    : m_from(from)
    , m_to(to)
    , m_sink(std::move(sink))
    , m_reduced(std::size_t(to.width()) * 4)
    , m_sum(std::size_t(to.width()) * 4)
    , m_out(std::size_t(to.width()))
{
    Q_ASSERT(to.width() > 0 && to.height() > 0 && to.width() <= from.width() && to.height() <= from.height());
}

void AreaScaler::addRow(const QRgb* row)
{
    if (m_resultRow >= m_to.height())
        return;
    const qint64 fw = m_from.width(), tw = m_to.width();
    std::fill(m_reduced.begin(), m_reduced.end(), 0);
    int x = 0;
    for (int i = 0; i < fw; ++i) {
        const QRgb p = row[i];
        for (qint64 at = i * tw, end = at + tw; at < end && x < tw;) {
            const qint64 next = std::min(end, (x + 1) * fw);
            const auto weight = quint32(next - at);
            quint32* out = &m_reduced[std::size_t(x) * 4];
            out[0] += weight * qBlue(p);
            out[1] += weight * qGreen(p);
            out[2] += weight * qRed(p);
            out[3] += weight * qAlpha(p);
            at = next;
            if (at == (x + 1) * fw)
                ++x;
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
    const quint64 area = quint64(m_from.width()) * quint64(m_from.height());
    auto mean = [&](std::size_t k) { return int((m_sum[k] + area / 2) / area); };
    for (std::size_t x = 0; x < m_out.size(); ++x)
        m_out[x] = qRgba(mean(4 * x + 2), mean(4 * x + 1), mean(4 * x), mean(4 * x + 3));
    m_sink(m_out.data());
    std::fill(m_sum.begin(), m_sum.end(), 0);
    ++m_resultRow;
}
