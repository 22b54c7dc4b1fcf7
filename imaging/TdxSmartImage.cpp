// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TdxSmartImage.h"

#include "AreaScaler.h"
#include "CarriedStrips.h"
#include "PngRows.h"

#include <QFile>

#include <system_error>

namespace {

StripPicture decode(const QString& path, qreal scale, QSize size)
{
    // The form packed ready to paint, where one is carried for this size; the PNG otherwise.
    if (StripPicture packed = carriedStrips(path); packed.size == size && packed.scale == scale)
        return packed;
    const QByteArray png = pngBytes(path);
    const QSize stored = pngSize(png);
    if (!stored.isValid())
        return {};
    StripBuilder strips(size, scale, pngRowFormat);
    const auto keep = [&](const QRgb* row) { strips.addRow(row); };
    bool read = false;
    if (size == stored) {
        read = readPngRows(png, keep);
    } else {
        AreaScaler scaler(stored, size, keep);
        read = readPngRows(png, [&](const QRgb* row) { scaler.addRow(row); });
    }
    return read ? strips.finish() : StripPicture();
}

} // namespace

TdxSmartImage::TdxSmartImage(const QString& path)
    : m_path(path)
    , m_size(pngSize(pngBytes(path)))
{
    // The pictures made beforehand for denser screens: the large one to scale down from, and the scaled-down ones
    // of the usual fractional densities, which spare the screen that averaging at start-up.
    for (const qreal scale : {2.0, 1.5, 1.25}) {
        QString variant = path;
        variant.insert(path.lastIndexOf(u'.'), QStringLiteral("@%1x").arg(scale));
        if (QFile::exists(variant))
            m_variants.push_back({scale, variant});
    }
}

TdxSmartImage::Choice TdxSmartImage::choose(qreal scale) const
{
    const bool dense = scale > 1 && !m_variants.empty();
    const qreal largest = dense ? m_variants.front().scale : 1;
    // Scaled down here once, by area averaging; scaled up only by the painter, beyond what the variants cover.
    Choice choice{std::min(scale, largest), dense ? m_variants.front().path : m_path};
    for (const Variant& variant : m_variants) {
        if (qFuzzyCompare(variant.scale, choice.held))
            choice.source = variant.path;
    }
    return choice;
}

const StripPicture& TdxSmartImage::at(qreal scale) const
{
    if (m_pending.valid())
        m_held = m_pending.get();
    const Choice choice = choose(scale);
    if (holds(choice.held))
        return m_held;
    m_held = {}; // never two decoded copies at once
    m_held = decode(choice.source, choice.held, scaledSize(m_size, choice.held));
    return m_held;
}

void TdxSmartImage::prepare(qreal scale)
{
    const Choice choice = choose(scale);
    if (m_pending.valid() || holds(choice.held))
        return;
    m_held = {};
    try {
        m_pending = std::async(std::launch::async, decode, choice.source, choice.held, scaledSize(m_size, choice.held));
    } catch (const std::system_error&) {
        // No thread to spare: the first paint decodes.
    }
}
