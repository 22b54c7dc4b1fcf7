// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How dense the window is drawn and where it opens, so that it opens whole inside the work area of its monitor.
// A pure rule: what the platform reports about the monitor goes in, the ratio and the place come out.

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace WindowFit {

// The ratios the frame pictures are made for, largest first.
inline constexpr qreal kPictureRatios[] = {2.0, 1.5, 1.25, 1.0};

struct Monitor
{
    qreal scale = 1; // the monitor's own: its DPI over 96
    QRect geometry; // in physical pixels; Qt scales a screen's places about its top-left corner
    QRect workArea; // what a taskbar, panel or dock leaves free, in physical pixels
};

struct Window
{
    QPoint place; // outer top-left as designed, in layout pixels
    QSize client; // in layout pixels
    QMargins frame; // the frame around the client area, in physical pixels
};

struct Fit
{
    qreal ratio = 1;
    QPoint place; // outer top-left in layout pixels at `ratio`, for the window to be moved to
    QRect outer; // the outer rectangle that results, in physical pixels
    bool fits = false; // whether `outer` lies wholly inside the work area
};

// The outer size of the window drawn at `ratio`, in physical pixels.
QSize outerSize(const Window& window, qreal ratio);

// At the design's density (a scale of 1) the design's place and size, even where part of the window is then off
// the work area. At any other: the monitor's own scale if the window fits the work area there, else the largest
// picture ratio not above it at which it fits, else 1; and the design's place, moved left and up (never past the
// work area's left or top edge) just enough for the window to lie inside.
Fit fit(const Monitor& monitor, const Window& window);

// Qt's own scaling settings: where the user set any of them, the density and the place are theirs.
inline constexpr const char* kUserScaleSettings[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"};

// QT_SCALE_FACTOR for `ratio` on screens whose own is `native`: Qt multiplies the two, and the product comes out
// exactly `ratio`, so that the picture made for it is chosen.
QByteArray globalFactor(qreal ratio, qreal native);

// QT_SCREEN_SCALE_FACTORS giving each screen, in Qt's order, its ratio: they stand in for the screens' own.
QByteArray screenFactors(const std::vector<qreal>& ratios);

} // namespace WindowFit
