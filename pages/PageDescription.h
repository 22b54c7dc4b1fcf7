// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The vocabulary the pages are written in: each page is a table of its controls, bottom to top.

#include "FontDesc.h"
#include "LabelLayout.h"
#include "PageStyles.h"
#include "TabAppearance.h"

#include <QRect>
#include <QSize>
#include <span>
#include <string_view>

enum class TPicture { Frame, FontsFolder };

// The languages a screen reader reads the help in: Arabic, and French for the Windows terms and the menu path.
inline constexpr char Arabic[] = "ar";
inline constexpr char French[] = "fr";

// What a screen reader hears of a control beyond what the page shows.
struct HeardDesc
{
    // A text block: the language it is in, and that of the Latin letters among its Arabic ones.
    const char* language = Arabic;
    const char* latinLetters = French;
    // A one-line block heard within a line of another block (the one it completes), or none.
    const char* host = nullptr;
    int hostLine = -1;
    // A picture that only decorates (the page's frame): nothing to read or point at.
    bool decorative = false;
};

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
    HeardDesc heard = {};

    // The same control, read in `language`.
    constexpr ControlDesc readIn(const char* language) const
    {
        ControlDesc c = *this;
        c.heard.language = language;
        return c;
    }
    // The same block, heard within line `line` of block `host`.
    constexpr ControlDesc heardWithin(const char* host, int line) const
    {
        ControlDesc c = *this;
        c.heard.host = host;
        c.heard.hostLine = line;
        return c;
    }
    // The same picture, as decoration.
    constexpr ControlDesc decorative() const
    {
        ControlDesc c = *this;
        c.heard.decorative = true;
        return c;
    }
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

// The help window, in one place: its caption, its outer top-left corner as laid out (layout pixels), the colour and
// font of its client area, and the pager filling that area with this many pages, one per tab.
struct WindowDesc
{
    std::u16string_view caption;
    QPoint place;
    QSize clientSize;
    TColor color;
    TFontDesc font;
    int tabCount = 0;
    const char* language = Arabic; // what a screen reader reads it in, but for the blocks that say otherwise
};

inline constexpr WindowDesc HelpWindow{u"المساعدة", {797, 0}, {531, 729}, looks::Cream, looks::TabFont, 4, Arabic};

inline constexpr int HelpTabCount = HelpWindow.tabCount;
inline constexpr QSize PagerSize = HelpWindow.clientSize;

// The four pages in tab order.
std::span<const PageDesc> helpPages();
