// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window taken by its user to a screen of another density, as Windows reports it, and what it shows there: the
// strip and the selected page in their places, the frame drawn from the picture made for that density.

#include "Design.h"
#include "TAdvOfficePager.h"
#include "Unit1.h"

#include <QBackingStore>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qwindowsysteminterface.h>

namespace screenmoves {

// Where page `k` shows the frame picture's top-left corner, in client coordinates: its panel lands on the page's.
inline QPoint frameCorner(int k)
{
    const QRect panel = design::panelInPicture();
    return design::pageBox().topLeft()
        + QPoint(design::panelColumns(k).first - panel.x(), design::panelRows().first - panel.y());
}

// Pixels of the ornament down the page's left side that differ from `picture` drawn with its corner at `corner`,
// at the best of the places a fractional position may round to.
inline int frameMismatch(const QImage& shown, const QImage& picture, qreal ratio, QPointF corner)
{
    const QRect band = QRect(QPointF(3 * ratio, 66 * ratio).toPoint(), QPointF(61 * ratio, 686 * ratio).toPoint());
    const QPoint nominal = (corner * ratio).toPoint();
    int best = band.width() * band.height();
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint at = nominal + QPoint(dx, dy);
            int wrong = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    wrong += shown.pixel(x, y) != picture.pixel(x - at.x(), y - at.y());
            best = std::min(best, wrong);
        }
    }
    return best;
}

inline QScreen* screenOfRatio(qreal ratio)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    return nullptr;
}

// What Windows does on WM_DPICHANGED, in Qt's order: the screen changes, then the window takes the native size
// Qt asked for it to keep its size in layout pixels.
inline void moveTo(TForm1& form, QScreen* screen)
{
    QWindow* window = form.windowHandle();
    QWindowSystemInterface::handleWindowScreenChanged<QWindowSystemInterface::SynchronousDelivery>(window, screen);
    window->setGeometry(QRect(screen->geometry().topLeft() + QPoint(100, 0), design::clientSize()));
    QTRY_COMPARE(form.size(), design::clientSize());
    QTRY_COMPARE(form.grab().devicePixelRatio(), screen->devicePixelRatio());
}

// The window as painted for the screen (the backing store; the offscreen screen's own grab cuts a dense window
// to its size in layout pixels): the strip and the selected page in their places, the frame from its own
// picture.
inline void checkDrawnAt(TForm1& form, qreal ratio, const QString& picturePath)
{
    const auto at = [ratio](qreal x, qreal y) { return QPointF(x * ratio, y * ratio).toPoint(); };
    const QSize device = (QSizeF(design::clientSize()) * ratio).toSize();
    const QPoint centre = design::pageBox().center();
    QImage shown;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shown = form.backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32)).size() == device
            && shown.pixel(at(centre.x(), centre.y())) == design::colour("panel"),
        10000);
    const int selected = form.AdvOfficePager1->activePageIndex();
    const int tabLeft = design::at("strip", "tabLefts")[selected].toInt();
    QCOMPARE(shown.pixel(at(0, 0)), design::colour("strip"));
    QCOMPARE(shown.pixel(at(530, 20)), design::colour("strip"));
    QCOMPARE(shown.pixel(at(tabLeft + 62, 10)), design::colour("page"));
    const QPointF corner = frameCorner(selected);
    const QImage picture = QImage(picturePath).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(frameMismatch(shown, picture, ratio, corner), 0);
}
} // namespace screenmoves
