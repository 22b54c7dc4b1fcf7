// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Painting of the tab strip and of a page surface into any QPainter. These
// draw from geometry and already-resolved colours only; the widget decides
// what state each tab is in (TabStripState, chooseTabLook).

#include "PagerGeometry.h"
#include "TabAppearance.h"
#include "TabLook.h"
#include "TabStripState.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <optional>
#include <span>

class QPainter;

namespace zh::pager {

inline constexpr qreal OutlineWidth = 1.6;
inline constexpr qreal PageCornerRadius = 3;

struct StripTab
{
    EdgeBox box; // outline box, see tabBox()
    QRect captionBox;
    TabLook look;
    QString caption;
    QFont font;
};

// Tab `tab` as it must look now, its caption in `font`.
StripTab resolveStripTab(
    const TabStripState& state, int tab, const TabAppearance& appearance, const QString& caption, const QFont& font);

// A caption at least as wide as the box loses characters from its end until
// the rest followed by "..." is narrower than the box.
QString elideCaption(const QString& caption, const QFontMetricsF& metrics, qreal boxWidth);

// Fills `shape` without anti-aliasing, in the two halves of `box`: each its
// from-colour first, then its gradient over it. Pixels whose centres lie in the
// shape are filled, so a tab outline fills rows T..B-1 and columns L..R-1.
void paintHalves(
    QPainter& p, const QPainterPath& shape, const EdgeBox& box, const HalfFill& upper, const HalfFill& lower);

// Fill, outline (unless clNone) and caption of one tab.
void paintTab(QPainter& p, const StripTab& tab);

// Fills `area` with the strip colour, then paints the tabs in order.
void paintStrip(QPainter& p, const QRect& area, std::span<const StripTab> tabs);

// The run of row 0 of the selected page, in page columns (inclusive), that
// joins it to its tab.
struct PageJoin
{
    int from = 0, to = -1;
};
constexpr PageJoin pageJoin(int selectedTab)
{
    return {tabLeft(selectedTab) + 1, tabRight(selectedTab) - 3};
}

// The page's own surface, in page coordinates: halves, rounded edge, inner
// bevel, joining line (selected page only) and corners in `outside`, the
// colour the pager shows just beyond them.
void paintPageSurface(QPainter& p, QSize pageSize, const PageAppearance& appearance, std::optional<PageJoin> join,
    TColor outside = StripColor);

} // namespace zh::pager
