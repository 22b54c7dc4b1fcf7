// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ornament.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtMath>

namespace Ornament {

namespace {

// Angles run counter-clockwise on screen: y grows downwards, so the sine is negated. At 90
// degrees, radius 10 from the origin gives (0, -10).
QPointF polar(QPointF centre, qreal radius, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * qCos(a), -radius * qSin(a));
}

} // namespace

QPainterPath disc(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A quadratic curve's midpoint lies halfway to its control point, so controls 2 * halfWidth either
// side of the axis make the petal exactly halfWidth wide at its middle.
QPainterPath petal(QPointF centre, qreal angle, qreal inner, qreal outer, qreal halfWidth)
{
    const QPointF base = polar(centre, inner, angle);
    const QPointF tip = polar(centre, outer, angle);
    const QPointF middle = polar(centre, (inner + outer) / 2, angle);
    const QPointF across = polar(QPointF(), 2 * halfWidth, angle + 90);
    QPainterPath path(base);
    path.quadTo(middle + across, tip);
    path.quadTo(middle - across, base);
    path.closeSubpath();
    return path;
}

QPainterPath lobedDisc(QPointF centre, qreal radius, int lobes, qreal depth)
{
    // |cos| repeats every 2π/lobes, so the edge reaches full radius once per lobe and dips to (1 -
    // depth) between lobes: 0.88 of the radius for depth 0.12.
    constexpr int steps = 180;
    QPolygonF outline;
    for (int i = 0; i < steps; ++i) {
        const qreal t = 2 * M_PI * i / steps;
        const qreal r = radius * (1 - depth + depth * qAbs(qCos(lobes * t / 2)));
        outline << centre + QPointF(r * qCos(t), r * qSin(t));
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QPainterPath stroke(const QPainterPath& path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // simplified() merges the stroker's overlapping pieces into one outline with no crossing
    // edges.
    return stroker.createStroke(path).simplified();
}

QPainterPath spiral(QPointF start, qreal startAngle, qreal radius, qreal turns, bool clockwise)
{
    // The centre lies a radius away, square to the starting direction, on the side the spiral turns to.
    const qreal side = clockwise ? -90 : 90;
    const QPointF centre = polar(start, radius, startAngle + side);
    // fromCentre points from the centre back to start, so the first step carries on along
    // startAngle.
    const qreal fromCentre = startAngle + side + 180;
    constexpr int steps = 64;
    QPainterPath path(start);
    for (int i = 1; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        // The angle sweeps 360 × turns degrees in all while the radius falls linearly to 0.2 of
        // its start: radius 6.2 with 1.35 turns sweeps 486 degrees and ends 1.24 from the centre.
        const qreal angle = fromCentre + (clockwise ? -1 : 1) * 360 * turns * t;
        path.lineTo(polar(centre, radius * (1 - 0.8 * t), angle));
    }
    return path;
}

} // namespace Ornament
