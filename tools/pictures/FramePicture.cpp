// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FramePicture.h"

#include "Canvas.h"
#include "Ornament.h"

#include <QTransform>
#include <QtMath>

namespace FramePicture {

namespace {

constexpr int samplesPerPixel = 4;

const QColor cream{247, 238, 204};
const QColor gold{203, 158, 60};
const QColor goldLight{236, 204, 118};
const QColor goldDark{124, 84, 30};
const QColor blue{30, 66, 142};
const QColor blueLight{86, 136, 200};
const QColor red{186, 38, 38};
const QColor orange{232, 132, 40};
const QColor green{58, 124, 62};
const QColor brown{78, 42, 24};
const QColor flowerHeart{246, 214, 96};

// From the panel outwards: a 4-pixel gold rule, then a 22-pixel brown band; the ornamental band takes the rest.
constexpr QRect ruleOuter = panel.adjusted(-4, -4, 4, 4);
constexpr QRect brownOuter = ruleOuter.adjusted(-22, -22, 22, 22);

// Centre lines of the ornamental band on each side (pixel edges, so x = 0 is the picture's left edge).
constexpr qreal topLine = (0 + brownOuter.top() - 2) / 2.0;
constexpr qreal bottomLine = (brownOuter.bottom() + 3 + size.height()) / 2.0;
constexpr qreal leftLine = (0 + brownOuter.left() - 2) / 2.0;
constexpr qreal rightLine = (brownOuter.right() + 3 + size.width()) / 2.0;

constexpr qreal cornerRadius = 21;
constexpr qreal sideRadius = 16.5;
constexpr qreal medallionSpacing = 122; // about; each side takes a whole number of intervals

// One side of the ornamental band: the vine runs along u, v points across the band towards the picture's edge.
struct Side
{
    QTransform toPicture; // band coordinates (u, v) to picture coordinates
    qreal from; // u of the first corner medallion's centre
    qreal to; // u of the last
};

QList<Side> sides()
{
    return {
        {QTransform(1, 0, 0, -1, 0, topLine), leftLine, rightLine},
        {QTransform(1, 0, 0, 1, 0, bottomLine), leftLine, rightLine},
        {QTransform(0, 1, -1, 0, leftLine, 0), topLine, bottomLine},
        {QTransform(0, 1, 1, 0, rightLine, 0), topLine, bottomLine},
    };
}

QList<qreal> medallionStops(const Side& side)
{
    const int intervals = std::max(1, qRound((side.to - side.from) / medallionSpacing));
    QList<qreal> stops;
    for (int i = 0; i <= intervals; ++i)
        stops << side.from + (side.to - side.from) * i / intervals;
    return stops;
}

void drawBorders(SupersampledCanvas& canvas)
{
    canvas.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), goldDark);
    canvas.fillRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1), gold);
    canvas.fillRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2), cream);
}

// A wavy stem between two medallions, with a scroll curling off every crest and a leaf at every crossing.
void drawVine(SupersampledCanvas& canvas, const Side& side, qreal from, qreal to)
{
    constexpr qreal amplitude = 7.5;
    constexpr qreal halfWave = 28;
    const int waves = std::max(2, qRound((to - from) / halfWave));
    const qreal length = (to - from) / waves;

    QPainterPath stem;
    constexpr int steps = 40;
    for (int i = 0; i <= steps * waves; ++i) {
        const qreal u = from + (to - from) * i / (steps * waves);
        const QPointF p(u, amplitude * qSin(M_PI * (u - from) / length));
        if (i == 0)
            stem.moveTo(p);
        else
            stem.lineTo(p);
    }

    // Three layers, each a list of pieces filled one by one: overlapping pieces gathered into one path would cancel
    // out where they cross.
    QList<QPainterPath> outline, body, accents;
    outline << Ornament::stroke(stem, 3.6);
    body << Ornament::stroke(stem, 1.8);
    for (int w = 0; w < waves; ++w) {
        const qreal crestU = from + length * (w + 0.5);
        const qreal sign = (w % 2 == 0) ? 1 : -1;
        // The scroll leaves the crest heading on along the band and curls back into the hollow below it.
        const QPainterPath scroll = Ornament::spiral(QPointF(crestU, sign * amplitude), 0, 6.2, 1.35, sign > 0);
        outline << Ornament::stroke(scroll, 3.0);
        body << Ornament::stroke(scroll, 1.4);
        const QPointF end = scroll.currentPosition();
        outline << Ornament::disc(end, 1.9);
        accents << Ornament::disc(end, 1.1);

        if (w > 0) {
            // A pair of leaves at the crossing, one towards each edge of the band.
            const QPointF crossing(from + length * w, 0);
            for (qreal angle : {60.0, 240.0}) {
                const qreal tilt = sign > 0 ? angle : 180 - angle;
                outline << Ornament::petal(crossing, tilt, 1, 12.5, 3.4);
                body << Ornament::petal(crossing, tilt, 2, 11.2, 2.3);
                accents << Ornament::petal(crossing, tilt, 4, 9.2, 0.7);
            }
        }
    }
    for (const auto& [layer, colour] :
        {std::pair{&outline, goldDark}, std::pair{&body, gold}, std::pair{&accents, goldLight}}) {
        for (const QPainterPath& piece : *layer)
            canvas.fill(side.toPicture.map(piece), colour);
    }
}

void drawMedallion(SupersampledCanvas& canvas, QPointF centre, qreal radius)
{
    canvas.fill(Ornament::lobedDisc(centre, radius + 1, 12, 0.12), goldDark);
    canvas.fill(Ornament::lobedDisc(centre, radius, 12, 0.12), gold);
    canvas.fill(Ornament::disc(centre, radius * 0.80), goldDark);
    canvas.fill(Ornament::disc(centre, radius * 0.76), blue);
    for (int i = 0; i < 8; ++i) {
        const qreal angle = 22.5 + 45 * i;
        canvas.fill(Ornament::petal(centre, angle, radius * 0.22, radius * 0.70, radius * 0.09), blueLight);
    }
    for (int i = 0; i < 8; ++i) {
        const qreal angle = 45 * i;
        canvas.fill(Ornament::petal(centre, angle, radius * 0.15, radius * 0.74, radius * 0.16), goldDark);
        canvas.fill(Ornament::petal(centre, angle, radius * 0.18, radius * 0.68, radius * 0.11), goldLight);
    }
    canvas.fill(Ornament::disc(centre, radius * 0.26), goldDark);
    canvas.fill(Ornament::disc(centre, radius * 0.22), red);
    canvas.fill(Ornament::disc(centre, radius * 0.09), goldLight);
}

void drawOrnamentalBand(SupersampledCanvas& canvas)
{
    for (const Side& side : sides()) {
        const QList<qreal> stops = medallionStops(side);
        for (int i = 0; i + 1 < stops.size(); ++i) {
            const qreal startGap = (i == 0 ? cornerRadius : sideRadius) + 1.5;
            const qreal endGap = (i + 2 == stops.size() ? cornerRadius : sideRadius) + 1.5;
            drawVine(canvas, side, stops[i] + startGap, stops[i + 1] - endGap);
        }
    }
    for (const Side& side : sides()) {
        const QList<qreal> stops = medallionStops(side);
        for (int i = 1; i + 1 < stops.size(); ++i)
            drawMedallion(canvas, side.toPicture.map(QPointF(stops[i], 0)), sideRadius);
    }
    for (QPointF corner : {QPointF(leftLine, topLine), QPointF(rightLine, topLine), QPointF(leftLine, bottomLine),
             QPointF(rightLine, bottomLine)})
        drawMedallion(canvas, corner, cornerRadius);
}

void drawFlower(SupersampledCanvas& canvas, QPointF centre, QColor colour)
{
    for (int i = 0; i < 5; ++i)
        canvas.fill(Ornament::disc(centre + QPointF(3.3 * qSin(i * 2 * M_PI / 5), -3.3 * qCos(i * 2 * M_PI / 5)), 2.9),
            brown.darker(160));
    for (int i = 0; i < 5; ++i)
        canvas.fill(
            Ornament::disc(centre + QPointF(3.3 * qSin(i * 2 * M_PI / 5), -3.3 * qCos(i * 2 * M_PI / 5)), 2.3), colour);
    canvas.fill(Ornament::disc(centre, 1.7), flowerHeart);
}

// The brown band, edged in gold, with a chain of flowers running round its middle.
void drawFlowerBand(SupersampledCanvas& canvas)
{
    const QRectF outer(brownOuter);
    canvas.fillRect(outer.adjusted(-2, -2, 2, 2), goldDark);
    canvas.fillRect(outer.adjusted(-1, -1, 1, 1), gold);
    canvas.fillRect(outer, brown);

    const QRectF chain = outer.adjusted(11, 11, -11, -11);
    QPainterPath link;
    link.addRect(chain);
    canvas.fill(Ornament::stroke(link, 1.2), gold);

    const QList<QColor> colours{red, orange, green};
    int n = 0;
    const QPointF corners[] = {chain.topLeft(), chain.topRight(), chain.bottomRight(), chain.bottomLeft()};
    for (int c = 0; c < 4; ++c) {
        const QPointF a = corners[c];
        const QPointF b = corners[(c + 1) % 4];
        const int intervals = std::max(1, qRound(QLineF(a, b).length() / 20));
        for (int i = 0; i < intervals; ++i) {
            const QPointF at = a + (b - a) * qreal(i) / intervals;
            const QPointF between = a + (b - a) * (i + 0.5) / intervals;
            canvas.fill(Ornament::disc(between, 1.4), goldLight);
            drawFlower(canvas, at, colours[n++ % colours.size()]);
        }
    }
}

void drawRuleAndPanel(SupersampledCanvas& canvas)
{
    const QRectF rule(ruleOuter);
    canvas.fillRect(rule, goldDark);
    canvas.fillRect(rule.adjusted(1, 1, -1, -1), goldLight);
    canvas.fillRect(rule.adjusted(2, 2, -2, -2), gold);
    canvas.fillRect(rule.adjusted(3, 3, -3, -3), QColor(160, 116, 42));
    canvas.fillRect(QRectF(panel), panelColour);
}

} // namespace

QImage draw(int scale)
{
    SupersampledCanvas canvas(size * scale, samplesPerPixel, cream);
    canvas.painter().scale(scale, scale);
    drawBorders(canvas);
    drawOrnamentalBand(canvas);
    drawFlowerBand(canvas);
    drawRuleAndPanel(canvas);
    return canvas.result();
}

} // namespace FramePicture
