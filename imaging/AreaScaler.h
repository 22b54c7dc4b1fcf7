// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Scales a picture down by area averaging, one source row at a time, so that neither the source nor the result is
// ever held whole here: each result pixel is the mean of the source area it covers, pixels partly covered counting
// by the part covered. Channels are averaged as stored (straight colour), which is exact for opaque pictures.

#include <QRgb>
#include <QSize>

#include <functional>
#include <vector>

// A picture of `size` layout pixels shown at `scale` device pixels each, in whole device pixels.
inline QSize scaledSize(QSize size, double scale)
{
    return {qRound(size.width() * scale), qRound(size.height() * scale)};
}

class AreaScaler
{
public:
    using RowSink = std::function<void(const QRgb* row)>;

    // `to` is no larger than `from` either way; `sink` gets each result row once, top to bottom.
    AreaScaler(QSize from, QSize to, RowSink sink);

    // The source rows, top to bottom, each `from.width()` pixels.
    void addRow(const QRgb* row);

private:
    void emitRow();

    // Where a source column goes: a source pixel is never wider than a result pixel, so it covers at most two.
    struct Column
    {
        int out;
        quint32 first; // weight in result pixel `out`
        quint32 second; // weight in the next one
    };

    QSize m_from;
    QSize m_to;
    std::vector<Column> m_columns;
    double m_perArea; // one over the sum of a result pixel's weights
    RowSink m_sink;
    int m_sourceRow = 0;
    int m_resultRow = 0;
    std::vector<quint32> m_reduced; // one source row at the result's width, four channels per pixel
    std::vector<quint64> m_sum; // the result row being gathered
    std::vector<QRgb> m_out;
};
