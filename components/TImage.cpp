#include "TImage.h"

#include "TdxSmartImage.h"

#include <QPainter>

TImage::TImage(QWidget* parent, const QString& name, const QRect& box, const TdxSmartImage& picture)
    : QWidget(parent)
    , m_picture(picture)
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
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // for screens of other densities
    painter.drawPixmap(QPoint(0, 0), m_picture.pixmap());
}
