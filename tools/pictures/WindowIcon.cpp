#include "WindowIcon.h"

#include "Canvas.h"
#include "Ornament.h"

#include <QtMath>

namespace WindowIcon {

namespace {

const QColor blue{24, 48, 116};
const QColor gold{214, 166, 56};
const QColor goldDark{140, 96, 28};
const QColor red{196, 36, 40};
const QColor cream{251, 242, 212};
const QColor ink{184, 128, 24}; // the title's gold, deep enough to read on cream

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

// The title: upright strokes over a long sweeping base, a bowl beneath and a few dots, all in one broad nib.
void drawTitle(SupersampledCanvas& canvas)
{
    constexpr qreal nib = 3.0;
    constexpr qreal nibAngle = 40;
    auto write
        = [&canvas, nib](const QPainterPath& path) { canvas.fill(Ornament::nibStroke(path, nib, nibAngle), ink); };

    QPainterPath base(QPointF(35.5, 33));
    base.cubicTo(QPointF(33, 39.5), QPointF(20, 40.5), QPointF(13.5, 37.5));
    base.cubicTo(QPointF(11.8, 36.6), QPointF(12.2, 34.4), QPointF(14.2, 34.2));
    write(base);

    for (const auto& [x, top] : {std::pair{30.5, 18.5}, std::pair{25.0, 22.5}, std::pair{19.5, 20.0}}) {
        QPainterPath upright(QPointF(x + 0.6, top));
        upright.cubicTo(QPointF(x + 0.2, top + 6), QPointF(x - 0.3, 33), QPointF(x - 0.9, 38.4));
        write(upright);
    }

    QPainterPath bowl(QPointF(30.5, 44.5));
    bowl.cubicTo(QPointF(31, 51), QPointF(18, 52), QPointF(16.5, 45.5));
    write(bowl);

    for (QPointF dot : {QPointF(24, 46.2), QPointF(21.2, 56), QPointF(26.6, 56), QPointF(36.2, 27.5)}) {
        // A short touch square to the nib leaves a diamond.
        QPainterPath touch(dot - QPointF(0.6, 0.7));
        touch.lineTo(dot + QPointF(0.6, 0.7));
        write(touch);
    }
}

void drawAll(SupersampledCanvas& canvas)
{
    drawFrame(canvas);
    drawOval(canvas);
    drawTitle(canvas);
}

} // namespace

QImage draw()
{
    SupersampledCanvas canvas(size, 8, blue);
    drawAll(canvas);
    return canvas.result();
}

QImage drawSquare(int side)
{
    // Whole pixels wide, so that both side edges are crisp; the height fills the square.
    const int width = qRound(side * qreal(size.width()) / size.height());
    const int samples = side >= 128 ? 4 : 8;
    SupersampledCanvas canvas(QSize(side, side), samples, Qt::transparent);
    canvas.painter().translate((side - width) / 2, 0);
    canvas.painter().scale(qreal(width) / size.width(), qreal(side) / size.height());
    drawAll(canvas);
    return canvas.result();
}

} // namespace WindowIcon
