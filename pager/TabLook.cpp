// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TabLook.h"

#include "Blend.h"

namespace zh::pager {

namespace {

TabLook normalSet(const TabAppearance& a)
{
    return {{a.Color, a.ColorTo, a.Gradient}, {a.ColorMirror, a.ColorMirrorTo, a.GradientMirror}, a.BorderColor,
        a.TextColor};
}

TabLook hotSet(const TabAppearance& a)
{
    return {{a.ColorHot, a.ColorHotTo, a.GradientHot}, {a.ColorMirrorHot, a.ColorMirrorHotTo, a.GradientMirrorHot},
        a.BorderColorHot, a.TextColorHot};
}

TabLook selectedSet(const TabAppearance& a)
{
    return {{a.ColorSelected, a.ColorSelectedTo, a.GradientSelected},
        {a.ColorMirrorSelected, a.ColorMirrorSelectedTo, a.GradientMirrorSelected}, a.BorderColorSelected,
        a.TextColorSelected};
}

// Blends the four fill colours only; gradient kinds, outline and caption stay as `into` has them.
void blendFills(TabLook& into, const TabLook& a, const TabLook& b, int level)
{
    into.upper.from = blend(a.upper.from, b.upper.from, level);
    into.upper.to = blend(a.upper.to, b.upper.to, level);
    into.lower.from = blend(a.lower.from, b.lower.from, level);
    into.lower.to = blend(a.lower.to, b.lower.to, level);
}

} // namespace

TabLook chooseTabLook(const TabAppearance& a, const TabVisualState& s)
{
    if (s.selected) {
        TabLook look = selectedSet(a);
        look.outline = s.hot ? a.BorderColorSelectedHot : a.BorderColorSelected;
        if (s.mode == AnimationMode::Hover)
            look.outline = blend(a.BorderColorSelectedHot, a.BorderColorSelected, s.hoverLevel);
        if (s.mode == AnimationMode::Press) {
            blendFills(look, selectedSet(a), hotSet(a), s.pressLevel);
            look.outline = blend(look.outline, a.BorderColorHot, s.pressLevel);
        }
        if (s.pressed)
            look.outline = a.BorderColorDown;
        return look;
    }

    // Hot and normal tabs fade between the same two sets; only the gradient
    // kinds and caption tell which end the tab is heading for.
    TabLook look = s.hot ? hotSet(a) : normalSet(a);
    if (s.mode == AnimationMode::Hover) {
        const TabLook hot = hotSet(a), normal = normalSet(a);
        blendFills(look, hot, normal, s.hoverLevel);
        look.outline = blend(hot.outline, normal.outline, s.hoverLevel);
    }
    return look;
}

} // namespace zh::pager
