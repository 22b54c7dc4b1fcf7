// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

// Shape builders shared by the frame picture and the window icon. All return closed paths ready to fill.
namespace Ornament {

QPainterPath disc(QPointF centre, qreal radius);
// A pointed petal from inner to outer radius along angle (degrees, counter-clockwise from the x axis, y down).
QPainterPath petal(QPointF centre, qreal angle, qreal inner, qreal outer, qreal halfWidth);
// A disc whose edge swells in lobes: radius * (1 - depth + depth * |cos(lobes * t / 2)|).
QPainterPath lobedDisc(QPointF centre, qreal radius, int lobes, qreal depth);
// Outline of a stroke of the given width along path, with round ends.
QPainterPath stroke(const QPainterPath& path, qreal width);
// A tendril that leaves start heading along startAngle and winds inwards by turns, shrinking to a point.
QPainterPath spiral(QPointF start, qreal startAngle, qreal radius, qreal turns, bool clockwise);

} // namespace Ornament
