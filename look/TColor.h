// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Colour values as the layout stores them: 0x00BBGGRR for plain colours,
// plus a few named specials that are resolved only when drawn.

#include <QColor>
#include <cstdint>

// A type of its own, so that a colour is never taken for a number, nor a number for a colour.
class TColor
{
public:
    constexpr TColor() = default;
    // The number as the layout stores it.
    constexpr explicit TColor(std::uint32_t stored)
        : m_stored(stored)
    { }
    constexpr std::uint32_t stored() const { return m_stored; }
    friend constexpr bool operator==(TColor, TColor) = default;

private:
    std::uint32_t m_stored = 0;
};

inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clWhite{0xFFFFFF};
inline constexpr TColor clSilver{0xC0C0C0};
inline constexpr TColor clGray{0x808080};
inline constexpr TColor clRed{0x0000FF};
inline constexpr TColor clNone{0x1FFFFFFF};
inline constexpr TColor clBtnFace{0x8000000F};
inline constexpr TColor clWindowText{0x80000008};

struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

constexpr TColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16);
}

constexpr bool isSystemColor(TColor c)
{
    return (c.stored() & 0xFF000000u) == 0x80000000u;
}

// System colours get fixed values so that every machine draws the same;
// these are the classic desktop defaults. clNone resolves to white, which is
// how it takes part in a blend.
constexpr Rgb resolve(TColor c)
{
    if (c == clBtnFace)
        return {240, 240, 240};
    if (c == clWindowText)
        return {0, 0, 0};
    if (c == clNone)
        return {255, 255, 255};
    const std::uint32_t v = c.stored();
    return {std::uint8_t(v & 0xFF), std::uint8_t(v >> 8 & 0xFF), std::uint8_t(v >> 16 & 0xFF)};
}

inline QColor toQColor(TColor c)
{
    const Rgb v = resolve(c);
    return QColor(v.r, v.g, v.b);
}
