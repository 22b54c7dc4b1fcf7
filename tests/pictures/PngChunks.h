// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reads the chunk sequence of a PNG file, enough to check its format without trusting a decoder.

#include <QByteArray>
#include <QList>
#include <QtEndian>

struct PngChunk
{
    QByteArray type;
    QByteArray data;
};

// Empty when the signature or a chunk length is wrong.
inline QList<PngChunk> pngChunks(const QByteArray& png)
{
    if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return {};
    QList<PngChunk> chunks;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (at + 12 + qsizetype(length) > png.size())
            return {};
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return at == png.size() ? chunks : QList<PngChunk>{};
}
