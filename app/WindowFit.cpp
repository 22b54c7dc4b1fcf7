// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFit.h"

#include <QByteArrayList>
#include <QtMath>
#include <algorithm>

namespace WindowFit {

namespace {

// Layout pixels to physical ones, about the screen's corner, rounded as Qt rounds them.
int physical(int layout, qreal ratio)
{
    return qRound(layout * ratio);
}

bool fitsIn(QSize outer, QRect area)
{
    return outer.width() <= area.width() && outer.height() <= area.height();
}

} // namespace

QSize outerSize(const Window& window, qreal ratio)
{
    const QSize client(physical(window.client.width(), ratio), physical(window.client.height(), ratio));
    return client.grownBy(window.frame);
}

Fit fit(const Monitor& monitor, const Window& window)
{
    const QPoint origin = monitor.geometry.topLeft();
    const auto outerAt = [&](QPoint place, qreal ratio) {
        const QPoint from = place - origin;
        return QRect(origin + QPoint(physical(from.x(), ratio), physical(from.y(), ratio)), outerSize(window, ratio));
    };
    if (qFuzzyCompare(monitor.scale, 1)) {
        const QRect outer = outerAt(window.place, 1);
        return {1, window.place, outer, monitor.workArea.contains(outer)};
    }

    qreal ratio = 1;
    if (fitsIn(outerSize(window, monitor.scale), monitor.workArea)) {
        ratio = monitor.scale;
    } else {
        for (const qreal candidate : kPictureRatios) {
            if (candidate <= monitor.scale && fitsIn(outerSize(window, candidate), monitor.workArea)) {
                ratio = candidate;
                break;
            }
        }
    }

    // The place in layout pixels: the largest at most the design's that keeps the far edges inside, then the
    // smallest that keeps the near edges inside; the near edges win where both cannot hold.
    const QSize outer = outerSize(window, ratio);
    const QRect area = monitor.workArea.translated(-origin);
    const QPoint design = window.place - origin;
    const auto axis = [ratio](int designed, int nearEdge, int farEdge, int size) {
        const int latest = qFloor((farEdge - size) / ratio);
        const int earliest = qCeil(nearEdge / ratio);
        return std::max(std::min(designed, latest), earliest);
    };
    const QPoint place = origin
        + QPoint(axis(design.x(), area.left(), area.left() + area.width(), outer.width()),
            axis(design.y(), area.top(), area.top() + area.height(), outer.height()));
    const QRect result = outerAt(place, ratio);
    return {ratio, place, result, monitor.workArea.contains(result)};
}

QByteArray globalFactor(qreal ratio, qreal native)
{
    return QByteArray::number(ratio / native, 'g', 17);
}

QByteArray screenFactors(const std::vector<qreal>& ratios)
{
    QByteArrayList factors;
    for (const qreal ratio : ratios)
        factors << QByteArray::number(ratio, 'g', 17);
    return factors.join(';');
}

} // namespace WindowFit
