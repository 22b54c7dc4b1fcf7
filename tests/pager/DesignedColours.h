// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The design's colours as the pager's tests compare them.

#include "Design.h"
#include "TColor.h"

#include <QMetaType>

Q_DECLARE_METATYPE(TColor)

inline TColor designed(const char* name)
{
    const QRgb c = design::colour(name);
    return rgb(std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)));
}

inline const TColor Cream = designed("page");
inline const TColor Sage = designed("firstHotLowerFrom");
inline const TColor Sand = designed("hotLowerTo");
inline const TColor Amber = designed("selectedHotOutline");
