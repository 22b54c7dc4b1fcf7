// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowIcon.h"

#include "Calligraphy.h"
#include "Canvas.h"
#include "Ornament.h"

#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace WindowIcon {

namespace {

const QColor blue{24, 48, 116};
const QColor gold{214, 166, 56};
const QColor goldDark{140, 96, 28};
const QColor red{196, 36, 40};
const QColor cream{251, 242, 212};
const QColor ink{200, 150, 40}; // the title's gold
const QColor outlineInk{90, 52, 16};

const QPointF ovalCentre{24, 34.5};

QPainterPath ellipse(qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(ovalCentre, rx, ry);
    return path;
}

void drawFrame(SupersampledCanvas& canvas)
{
    const QRectF whole(0, 0, size.width(), size.height());
    canvas.fillRect(whole, gold);
    canvas.fillRect(whole.adjusted(1.2, 1.2, -1.2, -1.2), red);
    canvas.fillRect(whole.adjusted(2.0, 2.0, -2.0, -2.0), gold);
    canvas.fillRect(whole.adjusted(2.6, 2.6, -2.6, -2.6), blue);

    // Gold dots strewn over the blue field.
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 10; ++col) {
            const QPointF at(4.8 + col * 4.3 + (row % 2) * 2.15, 5 + row * 4.6);
            canvas.fill(Ornament::disc(at, 0.45), goldDark);
        }
    }
    for (QPointF corner : {QPointF(6, 6), QPointF(42, 6), QPointF(6, 63), QPointF(42, 63)}) {
        canvas.fill(Ornament::lobedDisc(corner, 3.4, 8, 0.3), gold);
        canvas.fill(Ornament::disc(corner, 1.2), red);
    }
}

void drawOval(SupersampledCanvas& canvas)
{
    for (int i = 0; i < 20; ++i) {
        const qreal t = 2 * M_PI * i / 20;
        constexpr qreal rx = 17.2, ry = 26.7;
        const QPointF rim = ovalCentre + QPointF(rx * qCos(t), ry * qSin(t));
        // Along the ellipse's outward normal (y grows downwards, angles count anticlockwise).
        const qreal angle = qRadiansToDegrees(qAtan2(-qSin(t) / ry, qCos(t) / rx));
        canvas.fill(Ornament::petal(rim, angle, 0, 3.6, 1.1), gold);
    }
    canvas.fill(ellipse(17.6, 27.1), gold);
    canvas.fill(ellipse(16.6, 26.1), red);
    canvas.fill(ellipse(15.8, 25.3), gold);
    canvas.fill(ellipse(14.8, 24.3), cream);
}

// The title in two lines, "زور" over "فان": ر never joins the letter after it, so the break parts no letters. Line
// spacing and the lower line's shift (in ems) let the first line's tails clear the second line's dots and alif.
constexpr qreal lineGap = 0.94;
constexpr qreal lowerLineShift = 0.025;
// Inside the cream, less the outline and the half pixel that the title may move to meet the pixel grid.
constexpr qreal titleRx = 13.8, titleRy = 23.3;
constexpr qreal outlineWidth = 0.7;

// Centred on the oval and as large as the ellipse of the title's radii allows.
QPainterPath titlePath()
{
    static const QPainterPath path = [] {
        QPainterPath upper = Calligraphy::outline(u"زور");
        QPainterPath lower = Calligraphy::outline(u"فان");
        upper.translate(-upper.boundingRect().center().x(), 0);
        lower.translate(-lower.boundingRect().center().x() + lowerLineShift, lineGap);
        QPainterPath both = upper;
        both.addPath(lower);
        both.translate(-both.boundingRect().center());

        // A point (x, y) at scale s lies inside when s^2 (x^2 / rx^2 + y^2 / ry^2) <= 1.
        qreal worst = 0;
        for (const QPolygonF& polygon : both.toFillPolygons()) {
            for (QPointF p : polygon)
                worst = std::max(worst, p.x() * p.x() / (titleRx * titleRx) + p.y() * p.y() / (titleRy * titleRy));
        }
        const qreal scale = 1 / std::sqrt(worst);
        return QTransform(scale, 0, 0, scale, ovalCentre.x(), ovalCentre.y()).map(both);
    }();
    return path;
}

QPainterPath inked(const QPainterPath& title)
{
    QPainterPath all = Ornament::stroke(title, outlineWidth);
    all.addPath(title);
    return all;
}

// Where the letters' edges fall between pixels, they blur. Of 8 x 8 shifts within a pixel, the one that leaves the
// fewest part-covered pixels is taken, for each output size on its own.
QPointF crispestShift(const QTransform& toPixels)
{
    constexpr int steps = 8;
    const QPainterPath shape = toPixels.map(inked(titlePath()));
    const QRect area = shape.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    qint64 bestScore = -1;
    QPointF best;
    for (int sy = 0; sy < steps; ++sy) {
        for (int sx = 0; sx < steps; ++sx) {
            const QPointF shift(qreal(sx) / steps - 0.5, qreal(sy) / steps - 0.5);
            SupersampledCanvas mask(area.size(), steps, Qt::black);
            mask.fill(shape.translated(shift - area.topLeft()), Qt::white);
            const QImage coverage = mask.result();
            qint64 score = 0;
            for (int y = 0; y < coverage.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
                for (int x = 0; x < coverage.width(); ++x)
                    score += std::abs(2 * qRed(row[x]) - 255);
            }
            if (score > bestScore) {
                bestScore = score;
                best = shift;
            }
        }
    }
    // Back to icon units; the transform only scales and translates.
    return QPointF(best.x() / toPixels.m11(), best.y() / toPixels.m22());
}

// Gold letters edged in brown ink, as gilded script is outlined on the page.
void drawTitle(SupersampledCanvas& canvas, const QTransform& toPixels)
{
    const QPainterPath title = titlePath().translated(crispestShift(toPixels));
    canvas.fill(Ornament::stroke(title, outlineWidth), outlineInk);
    canvas.fill(title, ink);
}

void drawAll(SupersampledCanvas& canvas, const QTransform& toPixels)
{
    drawFrame(canvas);
    drawOval(canvas);
    drawTitle(canvas, toPixels);
}

} // namespace

QImage draw()
{
    SupersampledCanvas canvas(size, 8, blue);
    drawAll(canvas, QTransform());
    return canvas.result();
}

QImage drawSquare(int side)
{
    // Whole pixels wide, so that both side edges are crisp; the height fills the square.
    const int width = qRound(side * qreal(size.width()) / size.height());
    const int samples = side >= 128 ? 4 : 8;
    SupersampledCanvas canvas(QSize(side, side), samples, Qt::transparent);
    const QTransform toPixels(qreal(width) / size.width(), 0, 0, qreal(side) / size.height(), (side - width) / 2, 0);
    canvas.painter().setTransform(toPixels, true);
    drawAll(canvas, toPixels);
    return canvas.result();
}

} // namespace WindowIcon
