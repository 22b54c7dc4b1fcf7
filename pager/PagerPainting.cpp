// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PagerPainting.h"

#include "Blend.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>

namespace zh::pager {

namespace {

// Edge coordinates name pixel centres; Qt puts pixel centres at +0.5.
constexpr qreal PixelCentre = 0.5;

QBrush gradientBrush(const HalfGeometry& g, const HalfFill& fill)
{
    // Gradients are laid in edge coordinates, so the brush is shifted half a pixel to put those
    // points on Qt's pixel centres.
    const QTransform toPixelCentres = QTransform::fromTranslate(PixelCentre, PixelCentre);
    if (fill.kind == GradientKind::ggVertical) {
        QLinearGradient lg(g.gradientStart, g.gradientEnd);
        lg.setColorAt(0, toQColor(fill.from));
        lg.setColorAt(1, toQColor(fill.to));
        QBrush brush(lg);
        brush.setTransform(toPixelCentres);
        return brush;
    }
    // An elliptical gradient is a circular one on the unit circle, stretched
    // onto the ellipse; the focal point carries the to-colour off centre.
    const QPointF c = g.ellipse.center();
    const qreal rx = g.ellipse.width() / 2, ry = g.ellipse.height() / 2;
    // The focal point is the half's centre in unit-circle terms. For the lower half of a 125-by-23
    // tab box, the ellipse centre lies 62.5 columns in and centre 62, which gives a focal x of
    // -0.5 / 62.5 = -0.008.
    QRadialGradient rg(QPointF(0, 0), 1.0, QPointF((g.centre.x() - c.x()) / rx, (g.centre.y() - c.y()) / ry));
    // The to-colour sits at the focal point and the from-colour on the rim.
    rg.setColorAt(0, toQColor(fill.to));
    rg.setColorAt(1, toQColor(fill.from));
    QBrush brush(rg);
    // Each point is scaled by the radii first, then moved to the ellipse centre, then onto pixel
    // centres.
    brush.setTransform(QTransform::fromTranslate(c.x(), c.y()).scale(rx, ry) * toPixelCentres);
    return brush;
}

// The shape is filled as Qt samples it, at pixel centres, so a shape spanning
// rows T..B covers pixel rows T..B-1; the gradients are laid on edge
// coordinates so that row T shows the from-colour itself.
void paintHalf(QPainter& p, const QPainterPath& shape, const HalfGeometry& g, const HalfFill& fill)
{
    // A zero-height box leaves the upper half with lastRow one above firstRow, so nothing is
    // painted.
    if (g.lastRow < g.firstRow)
        return;
    const QRect bounds = shape.boundingRect().toAlignedRect();
    p.save();
    p.setClipRect(QRect(bounds.left(), g.firstRow, bounds.width(), g.lastRow - g.firstRow + 1), Qt::IntersectClip);
    // The from-colour goes down first, so a half whose gradient is skipped is still filled flat.
    p.fillPath(shape, toQColor(fill.from));
    // Colours are compared once resolved, so a system colour and its fixed value count as the
    // same.
    const bool flat = resolve(fill.from) == resolve(fill.to);
    // A degenerate ellipse would give gradientBrush a zero radius to divide by. A vertical fill on
    // such a box also stays flat.
    if (!flat && g.ellipse.width() > 0 && g.ellipse.height() > 0)
        p.fillPath(shape, gradientBrush(g, fill));
    p.restore();
}

void setPixel(QPainter& p, int x, int y, const QColor& c)
{
    p.fillRect(QRect(x, y, 1, 1), c);
}

} // namespace

StripTab resolveStripTab(
    const TabStripState& state, int tab, const TabAppearance& appearance, const QString& caption, const QFont& font)
{
    return {tabBox(tab), captionBox(tab), chooseTabLook(appearance, state.visualState(tab)), caption, font};
}

QString elideCaption(const QString& caption, const QFontMetricsF& metrics, qreal boxWidth)
{
    // The caption is kept whole only when strictly narrower than the box.
    if (metrics.horizontalAdvance(caption) < boxWidth)
        return caption;
    static const QString ellipsis = QStringLiteral("...");
    QString rest = caption;
    while (!rest.isEmpty()) {
        // Characters are dropped one at a time from the end, taking a surrogate pair as one. If
        // nothing fits, the result is the three dots alone.
        rest.chop(rest.size() >= 2 && rest.back().isLowSurrogate() ? 2 : 1);
        if (metrics.horizontalAdvance(rest + ellipsis) < boxWidth)
            break;
    }
    return rest + ellipsis;
}

void paintHalves(
    QPainter& p, const QPainterPath& shape, const EdgeBox& box, const HalfFill& upper, const HalfFill& lower)
{
    p.save();
    // The fills are painted without antialiasing so each half ends on whole pixel rows. The save
    // and restore put the caller's hint back.
    p.setRenderHint(QPainter::Antialiasing, false);
    paintHalf(p, shape, upperHalf(box), upper);
    paintHalf(p, shape, lowerHalf(box), lower);
    p.restore();
}

void paintTab(QPainter& p, const StripTab& tab)
{
    // The two fills are painted first, then the outline over their edges, then the caption on top.
    const QPainterPath outline = tabOutline(tab.box);
    paintHalves(p, outline, tab.box, tab.look.upper, tab.look.lower);

    p.save();
    if (tab.look.outline != clNone) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // The outline path is in edge coordinates, so it is shifted onto pixel centres like the
        // gradients.
        p.translate(PixelCentre, PixelCentre);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(toQColor(tab.look.outline), OutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(outline);
    }
    p.restore();

    if (tab.caption.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(tab.font);
    p.setPen(toQColor(tab.look.caption));
    // The metrics are taken for the painter's device, so elision measures text as it will be drawn
    // there.
    const QFontMetricsF metrics(tab.font, p.device());
    const QString text = elideCaption(tab.caption, metrics, tab.captionBox.width());
    p.drawText(QRectF(tab.captionBox), Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

void paintStrip(QPainter& p, const QRect& area, std::span<const StripTab> tabs)
{
    // The background goes down before any tab, and later tabs paint over earlier ones where they
    // meet.
    p.fillRect(area, toQColor(StripColor));
    for (const StripTab& tab : tabs)
        paintTab(p, tab);
}

void paintPageSurface(
    QPainter& p, QSize pageSize, const PageAppearance& a, std::optional<PageJoin> join, TColor outside)
{
    const int W = pageSize.width(), H = pageSize.height();
    // The bevel lines (W-5 and H-5 long) and the three-pixel corner cuts need at least 6 pixels
    // each way.
    if (W < 6 || H < 6)
        return;
    const EdgeBox box = pageBox(pageSize);

    p.save();
    // The page colour fills the whole page before the halves, which paint only their own rows.
    p.fillRect(QRect(0, 0, W, H), toQColor(a.Color));
    QPainterPath area;
    area.addRect(QRectF(0, 0, W, H));
    paintHalves(p, area, box, {a.Color, a.ColorTo, a.Gradient}, {a.ColorMirror, a.ColorMirrorTo, a.GradientMirror});

    if (a.BorderColor != clNone) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(PixelCentre, PixelCentre);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(toQColor(a.BorderColor), 1));
        // The rounded border runs through the pixel centres of the outermost rows and columns.
        p.drawRoundedRect(QRectF(box.left, box.top, box.width(), box.height()), PageCornerRadius, PageCornerRadius);
        p.restore();
    }

    // blend resolves clNone as white, so a page without a border gets a white bevel. A clGray
    // border mixes 255 and 128 at 50 %: 19150 / 100 rounds half to even, giving 192.
    const QColor bevel = toQColor(blend(clWhite, a.BorderColor, 50));
    p.fillRect(QRect(1, 3, 1, H - 5), bevel); // column 1, rows 3..H-3
    p.fillRect(QRect(W - 2, 3, 1, H - 5), bevel); // column W-2
    p.fillRect(QRect(3, H - 2, W - 5, 1), bevel); // row H-2, columns 3..W-3

    // Row 0 from join->from to join->to, both inclusive, is painted in the page colour, which
    // clears the border where a tab meets the page. An empty range is skipped.
    if (join && join->to >= join->from)
        p.fillRect(QRect(join->from, 0, join->to - join->from + 1, 1), toQColor(a.Color));

    const QColor out = toQColor(outside);
    // At each corner, dx and dy point inward. The corner pixel and its neighbours along both edges
    // take the outside colour, which cuts the square corner away outside the rounded border.
    for (const auto& [x, y, dx, dy] : {std::array{0, 0, 1, 1}, std::array{W - 1, 0, -1, 1}, std::array{0, H - 1, 1, -1},
             std::array{W - 1, H - 1, -1, -1}}) {
        setPixel(p, x, y, out);
        setPixel(p, x + dx, y, out);
        setPixel(p, x, y + dy, out);
    }
    p.restore();
}

} // namespace zh::pager
