// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the tabs, their captions and the pages lie in the pager's client area.
// Rectangles (QRect) have exclusive right and bottom edges. The outline and the
// fills work in "edge" coordinates instead: integer points at pixel centres,
// both ends inclusive, which is what EdgeBox holds.

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zh::pager {

namespace TabSettings {
inline constexpr int Height = 26; // strip band rows 0..25; pages start below it
inline constexpr int Width = 125; // every tab, whatever its caption
inline constexpr int StartMargin = 4;
inline constexpr int Spacing = 4;
inline constexpr int EndMargin = 0;
inline constexpr int LeftMargin = 4; // caption indent inside a tab
inline constexpr int Rounding = 1;
} // namespace TabSettings

inline constexpr int PageMargin = 1;
// The tabs rectangle starts this far below the pager's top; it is a fixed
// offset of the pager, not a setting, and it runs 4 rows under the page.
inline constexpr int TabsTop = 4;
// The outline's base lies this many rows above the tabs rectangle's bottom.
inline constexpr int OutlineBottomInset = 3;
// What the pager reserves beyond the margins when deciding whether a tab fits.
inline constexpr int FitReserve = 6;

constexpr int tabLeft(int k)
{
    return PageMargin + TabSettings::StartMargin + k * (TabSettings::Width + TabSettings::Spacing);
}
constexpr int tabRight(int k)
{
    return tabLeft(k) + TabSettings::Width;
}

// Rightmost edge a tab may reach and still be shown without scrolling.
constexpr int fitLimit(int clientWidth)
{
    return clientWidth - TabSettings::EndMargin - 2 * PageMargin - FitReserve;
}
constexpr bool tabFits(int k, int clientWidth)
{
    return tabRight(k) <= fitLimit(clientWidth);
}

// How many of the first tabCount tabs fit; those are the only ones drawn and hit.
int fittingTabCount(int tabCount, int clientWidth);

// Strip band: the rows above the pages, across the full width.
constexpr QRect stripBand(int clientWidth)
{
    return QRect(0, 0, clientWidth, TabSettings::Height);
}
// Tabs rectangle: rows 4..29 between the page margins.
constexpr QRect tabsRect(int clientWidth)
{
    return QRect(PageMargin, TabsTop, clientWidth - 2 * PageMargin, TabSettings::Height);
}
// Tab k's share of the tabs rectangle: columns L..R-1, rows 4..29. Where the
// tab is laid out, and where a fade at its top holds; not where it takes
// the pointer: see tabHitRect.
constexpr QRect tabRect(int k)
{
    return QRect(tabLeft(k), TabsTop, TabSettings::Width, TabSettings::Height);
}
// The one place that says where the pointer is on tab k: its rectangle cut
// to the strip band, since the selected page covers rows 26..29 and takes its
// own input. Every rule that asks "is the pointer on this tab" goes through
// tabAt, which asks this.
constexpr QRect tabHitRect(int k)
{
    return QRect(tabRect(k).topLeft(), QPoint(tabRect(k).right(), TabSettings::Height - 1));
}
// Caption box: columns L+11..R-1 (114 wide), rows 4..29. The 11 is the left
// slope allowance 2*Rounding + 5 plus LeftMargin.
constexpr int CaptionIndent = 2 * TabSettings::Rounding + 5 + TabSettings::LeftMargin;
constexpr QRect captionBox(int k)
{
    return tabRect(k).adjusted(CaptionIndent, 0, 0, 0);
}
// Every page's rectangle, inset by PageMargin at the sides and leaving two rows below.
constexpr QRect pageRect(QSize pagerSize)
{
    return QRect(PageMargin, TabSettings::Height, pagerSize.width() - 2 * PageMargin,
        pagerSize.height() - TabSettings::Height - 2 * PageMargin);
}

// The tab under a point in pager coordinates, or -1 (above the tabs, in the
// gaps, beside the last tab, below the strip band).
int tabAt(QPoint p, int tabCount, int clientWidth);

struct EdgeBox
{
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    friend constexpr bool operator==(const EdgeBox&, const EdgeBox&) = default;
};

// The box a tab's outline is drawn in: L..R, rows 4..27.
constexpr EdgeBox tabBox(int k)
{
    return {tabLeft(k), TabsTop, tabRight(k), TabsTop + TabSettings::Height - OutlineBottomInset};
}
// Page surface edge: (0, 0) to (W-1, H-1) in page coordinates.
constexpr EdgeBox pageBox(QSize pageSize)
{
    return {0, 0, pageSize.width() - 1, pageSize.height() - 1};
}

// Closed outline of a tab: S-curved sloping sides (two cubic Béziers), a flat
// top and the base, in edge coordinates.
QPainterPath tabOutline(const EdgeBox& box, int rounding = TabSettings::Rounding);

// One half of a box's fill. Rows are pixel rows (inclusive); the vertical
// gradient runs from gradientStart to gradientEnd; the radial one lies on the
// ellipse inscribed in `ellipse` and has its to-colour at `centre`.
struct HalfGeometry
{
    int firstRow = 0, lastRow = 0;
    QPointF gradientStart, gradientEnd;
    QRectF ellipse;
    QPointF centre;
};
HalfGeometry upperHalf(const EdgeBox& box);
HalfGeometry lowerHalf(const EdgeBox& box);

} // namespace zh::pager
