// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A font as the layout describes it, and what it takes to draw it here.

#include "TColor.h"

#include <QFont>

enum class TFontFace { Arial, Tahoma };

struct TFontDesc
{
    TFontFace face = TFontFace::Tahoma;
    int pixelSize = 11; // character height without internal leading
    bool bold = false;
    TColor color = clWindowText;
};

// The embedded faces that stand in for the layout's; the Arabic face serves both.
QFont makeFont(const TFontDesc& desc);

// Line advance and baseline offset, in pixels, as the layout was measured with.
int lineHeight(const TFontDesc& desc);
int baseline(const TFontDesc& desc);
