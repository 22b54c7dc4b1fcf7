#pragma once

// The vocabulary the pages are written in: each page is a table of its controls, bottom to top.

#include "FontDesc.h"
#include "LabelLayout.h"
#include "TabAppearance.h"

#include <QRect>
#include <QSize>
#include <span>
#include <string_view>

enum class TPicture { Frame, FontsFolder };

struct ControlDesc
{
    enum class Kind { Picture, Text };

    Kind kind;
    const char* name;
    QRect box; // left, top, width, height in the page
    TPicture picture = TPicture::Frame;
    TFontDesc font = {};
    TBiDiMode mode = TBiDiMode::LeftToRight;
    std::span<const std::u16string_view> lines = {}; // the caption, line by line
};

struct PageDesc
{
    const char* name;
    std::u16string_view caption; // the tab's
    std::span<const ControlDesc> children; // in painting order
    zh::pager::TabAppearance tab; // how its tab looks
    zh::pager::PageAppearance surface; // how the page beneath the children looks
};

constexpr ControlDesc picture(const char* name, QRect box, TPicture picture)
{
    return {ControlDesc::Kind::Picture, name, box, picture};
}

constexpr ControlDesc text(
    const char* name, QRect box, TFontDesc font, TBiDiMode mode, std::span<const std::u16string_view> lines)
{
    return {ControlDesc::Kind::Text, name, box, TPicture::Frame, font, mode, lines};
}

constexpr TFontDesc arialBold(int pixelSize, TColor color = clWindowText)
{
    return {TFontFace::Arial, pixelSize, true, color};
}

constexpr TFontDesc tahomaBold(int pixelSize, TColor color = clWindowText)
{
    return {TFontFace::Tahoma, pixelSize, true, color};
}

inline constexpr TBiDiMode RightToLeft = TBiDiMode::RightToLeft;
inline constexpr TBiDiMode LeftToRight = TBiDiMode::LeftToRight;

// The help window: this many pages, one per tab, on a pager that fills a client area of this size.
inline constexpr int HelpTabCount = 4;
inline constexpr QSize PagerSize{531, 729};

// The four pages in tab order.
std::span<const PageDesc> helpPages();
