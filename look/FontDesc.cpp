// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontDesc.h"

#include <cmath>

namespace {

constexpr const char* kLatinSans = "Zorvane Help Sans"; // Arial's place
constexpr const char* kLatinUi = "Zorvane Help UI"; // Tahoma's place
constexpr const char* kArabic = "Zorvane Help Arabic";

// The line heights the layout's sizes were computed with, whatever face stands in.
struct LineMetrics
{
    int pixelSize, height;
};
constexpr LineMetrics kLineMetrics[] = {{11, 13}, {15, 18}, {17, 19}, {19, 22}, {20, 24}};

} // namespace

QFont makeFont(const TFontDesc& desc)
{
    QFont font;
    // Each first family must pair with only one fallback list: Qt caches engines by their first family.
    font.setFamilies({desc.face == TFontFace::Arial ? kLatinSans : kLatinUi, kArabic});
    font.setPixelSize(desc.pixelSize);
    font.setBold(desc.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int lineHeight(const TFontDesc& desc)
{
    for (const auto& m : kLineMetrics)
        if (m.pixelSize == desc.pixelSize)
            return m.height;
    // Sizes the layout does not use: ascent plus descent as the original faces round them.
    return int(std::ceil(desc.pixelSize * 1.15));
}

int baseline(const TFontDesc& desc)
{
    // Arial's ascent is 0.905 em, Tahoma's 1.0 em.
    const double ascent = desc.face == TFontFace::Arial ? 0.905 : 1.0;
    return int(std::lround(desc.pixelSize * ascent));
}
