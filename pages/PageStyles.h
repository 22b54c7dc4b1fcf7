// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the help pages' tabs and surfaces look: every page's the same but for two colours of its tab. Each page
// names its own (Pages.h).

#include "TabAppearance.h"

namespace looks {

using zh::pager::GradientKind;
using zh::pager::PageAppearance;
using zh::pager::TabAppearance;

inline constexpr TColor Cream{15138559}; // (255, 254, 230)
inline constexpr TColor Sand{10736609}; // (225, 211, 163)
inline constexpr TColor Sage{14016477}; // (221, 223, 213)
inline constexpr TColor Amber{6343929}; // (249, 204, 96)
inline constexpr TColor Navy{9126421}; // (21, 66, 139)

// The tabs' captions, and the window's own font.
inline constexpr TFontDesc TabFont{TFontFace::Tahoma, 11, false, clWindowText};

// The four records differ only in Color and ColorMirrorHot.
constexpr TabAppearance helpTab(TColor color, TColor colorMirrorHot)
{
    TabAppearance a;
    a.Color = color;
    a.ColorTo = a.ColorMirror = a.ColorMirrorTo = clWhite;
    a.Gradient = a.GradientMirror = GradientKind::ggVertical;
    a.BorderColor = clNone;
    a.TextColor = Navy;

    a.ColorHot = a.ColorHotTo = Cream;
    a.ColorMirrorHot = colorMirrorHot;
    a.ColorMirrorHotTo = Sand;
    a.GradientHot = GradientKind::ggRadial;
    a.GradientMirrorHot = GradientKind::ggVertical;
    a.BorderColorHot = Cream;
    a.TextColorHot = Navy;

    a.ColorSelected = a.ColorSelectedTo = a.ColorMirrorSelected = a.ColorMirrorSelectedTo = Cream;
    a.GradientSelected = a.GradientMirrorSelected = GradientKind::ggVertical;
    a.BorderColorSelected = Cream;
    a.BorderColorSelectedHot = Amber;
    a.BorderColorDown = clNone;
    a.TextColorSelected = Navy;

    a.Font = TabFont;
    return a;
}

constexpr PageAppearance helpPage()
{
    PageAppearance p;
    p.Color = p.ColorTo = p.ColorMirror = p.ColorMirrorTo = p.BorderColor = Cream;
    p.Gradient = p.GradientMirror = GradientKind::ggVertical;
    return p;
}

} // namespace looks
