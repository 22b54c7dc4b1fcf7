// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PagerGeometry.h"

namespace zh::pager {

// Counts up from tab 0 and stops at the first that overruns. tabRight grows with k, so no later
// tab could fit. With clientWidth 300 the limit is 292; tabs end at 130, 259 and 388, so two fit.
int fittingTabCount(int tabCount, int clientWidth)
{
    int n = 0;
    while (n < tabCount && tabFits(n, clientWidth))
        ++n;
    return n;
}

int tabAt(QPoint p, int tabCount, int clientWidth)
{
    // Only fitting tabs are tested, so a point on a tab scrolled out of sight gives -1.
    const int n = fittingTabCount(tabCount, clientWidth);
    for (int k = 0; k < n; ++k) {
        if (tabHitRect(k).contains(p))
            return k;
    }
    return -1;
}

QPainterPath tabOutline(const EdgeBox& box, int rounding)
{
    const qreal L = box.left, R = box.right, T = box.top, B = box.bottom, r = rounding;
    // box.height() / 3 is integer division: a tabBox 23 high gives s = 1 + 7 = 8, so each slope
    // ends 2r + s = 10 columns in from its base corner.
    const qreal s = r + box.height() / 3; // slope width
    QPainterPath path;
    path.moveTo(L, B);
    path.cubicTo(L + 3 * r, B - r, L + s - r, T + r, L + 2 * r + s, T);
    path.lineTo(R - 2 * r - s, T);
    path.cubicTo(R + r - s, T + r, R - 3 * r, B - r, R, B);
    path.closeSubpath();
    return path;
}

HalfGeometry upperHalf(const EdgeBox& box)
{
    // The upper half takes split rows and the lower one the rest, bottom row included. At 23 high
    // that is 11 rows and 13 rows. Each ellipse is a full box tall and centred near the half's
    // outer edge.
    const int split = box.height() / 2;
    HalfGeometry g;
    g.firstRow = box.top;
    g.lastRow = box.top + split - 1;
    g.gradientStart = QPointF(box.left, box.top);
    g.gradientEnd = QPointF(box.left, box.top + split);
    g.ellipse = QRectF(box.left, box.top - split, box.width(), box.height());
    g.centre = QPointF(box.left + box.width() / 2, box.top);
    return g;
}

HalfGeometry lowerHalf(const EdgeBox& box)
{
    const int split = box.height() / 2;
    HalfGeometry g;
    g.firstRow = box.top + split;
    g.lastRow = box.bottom;
    g.gradientStart = QPointF(box.left, box.top + split);
    g.gradientEnd = QPointF(box.left, box.bottom);
    g.ellipse = QRectF(box.left, box.top + split, box.width(), box.height());
    g.centre = QPointF(box.left + box.width() / 2, box.bottom);
    return g;
}

} // namespace zh::pager
