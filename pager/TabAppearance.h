#pragma once

// Per-page look records: how a page's tab is painted in each state, and how
// the page surface is painted. Field names follow the layout's settings; the
// values are the window's.

#include "FontDesc.h"
#include "TColor.h"

namespace zh::pager {

enum class GradientKind {
    ggVertical, // from-colour at the top of the half, to-colour at its bottom
    ggRadial, // elliptical: to-colour at the centre point, from-colour at the rim
};

struct TabAppearance
{
    // Normal
    TColor Color = clWhite, ColorTo = clWhite, ColorMirror = clWhite, ColorMirrorTo = clWhite;
    GradientKind Gradient = GradientKind::ggVertical, GradientMirror = GradientKind::ggVertical;
    TColor BorderColor = clNone, TextColor = clWindowText;
    // Hot: under the pointer, not selected
    TColor ColorHot = clWhite, ColorHotTo = clWhite, ColorMirrorHot = clWhite, ColorMirrorHotTo = clWhite;
    GradientKind GradientHot = GradientKind::ggVertical, GradientMirrorHot = GradientKind::ggVertical;
    TColor BorderColorHot = clNone, TextColorHot = clWindowText;
    // Selected
    TColor ColorSelected = clWhite, ColorSelectedTo = clWhite, ColorMirrorSelected = clWhite,
           ColorMirrorSelectedTo = clWhite;
    GradientKind GradientSelected = GradientKind::ggVertical, GradientMirrorSelected = GradientKind::ggVertical;
    TColor BorderColorSelected = clNone, BorderColorSelectedHot = clNone, BorderColorDown = clNone,
           TextColorSelected = clWindowText;
    // Caption font as the layout names it; whoever paints builds the QFont from it.
    TFontDesc Font = {};
};

struct PageAppearance
{
    TColor Color = clWhite, ColorTo = clWhite, ColorMirror = clWhite, ColorMirrorTo = clWhite;
    GradientKind Gradient = GradientKind::ggVertical, GradientMirror = GradientKind::ggVertical;
    TColor BorderColor = clNone;
};

// Painted around the tabs and just outside the page corners.
inline constexpr TColor StripColor = rgb(191, 219, 255);

} // namespace zh::pager
