// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TImage.h"

#include "TdxSmartImage.h"

#include <QPainter>

TImage::TImage(QWidget* parent, const QString& name, const QRect& box, std::shared_ptr<const TdxSmartImage> picture)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setObjectName(name);
    setGeometry(box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Layout to device pixels: a scale, and an offset that at fractional densities falls between pixels.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const StripPicture& picture = m_picture->at(scale);
    if (picture.scale <= 0)
        return;
    // The picture's pixels land on whole device pixels, one for one when it is held at this density; otherwise
    // (beyond the densities its variants cover) the painter scales it.
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const qreal factor = scale / picture.scale;
    painter.setWorldTransform(QTransform::fromScale(factor, factor)
        * QTransform::fromTranslate(qRound(origin.x()), qRound(origin.y())) * toDevice.inverted());
    if (!qFuzzyCompare(factor, 1.0))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.paint(painter);
}
