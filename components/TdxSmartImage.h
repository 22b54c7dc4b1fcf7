#pragma once

// A picture held once and drawn by as many picture controls as show it. It keeps the PNG as carried and decodes it
// only when first painted, for the density of the screen it is painted on, at the size it is shown there.

#include "StripPicture.h"

#include <QByteArray>
#include <QString>

class TdxSmartImage
{
public:
    // `path` names a PNG; a variant at twice the size beside it ("name@2x.png") serves denser screens.
    explicit TdxSmartImage(const QString& path);

    // Size in layout pixels, whatever the screen's density.
    QSize size() const { return m_size; }

    // The picture at `scale` device pixels per layout pixel, decoded on the first request. Between 1 and 2 it comes
    // from the large variant scaled down once by area averaging, never from the small one scaled up. A request at
    // another scale replaces what was held; beyond what the variants cover, `scale` of the result says what it holds.
    const StripPicture& at(qreal scale) const;

private:
    QString m_path;
    QString m_densePath; // empty when there is no large variant
    QSize m_size;
    mutable StripPicture m_held;
};
