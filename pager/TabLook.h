// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which colours a tab is painted in, decided afresh for every repaint from its
// record and its current state.

#include "TabAppearance.h"

namespace zh::pager {

enum class AnimationMode { Idle, Hover, Press };

struct TabVisualState
{
    bool selected = false;
    bool hot = false; // under the pointer
    bool pressed = false; // the pager's pressed tab
    AnimationMode mode = AnimationMode::Idle;
    int hoverLevel = 0; // percent; may stand beyond 0..100 (-20, 120)
    int pressLevel = 0;
};

struct HalfFill
{
    TColor from = clWhite, to = clWhite;
    GradientKind kind = GradientKind::ggVertical;
    friend constexpr bool operator==(const HalfFill&, const HalfFill&) = default;
};

struct TabLook
{
    HalfFill upper, lower;
    TColor outline = clNone; // clNone: no outline
    TColor caption = clWindowText;
    friend constexpr bool operator==(const TabLook&, const TabLook&) = default;
};

TabLook chooseTabLook(const TabAppearance& a, const TabVisualState& s);

} // namespace zh::pager
