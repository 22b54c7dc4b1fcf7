#pragma once

// A picture held once, decoded once, and drawn by as many picture controls as show it.

#include <QPixmap>
#include <QString>

class TdxSmartImage
{
public:
    // `path` names a PNG; a variant at twice the size beside it ("name@2x.png") serves dense screens.
    explicit TdxSmartImage(const QString& path);

    const QPixmap& pixmap() const { return m_pixmap; }
    // Size in layout pixels, whatever the screen's density.
    QSize size() const { return m_pixmap.deviceIndependentSize().toSize(); }

private:
    QPixmap m_pixmap;
};
