#pragma once

// A picture held once and drawn by as many picture controls as show it. It keeps the PNG as carried and decodes it
// only when first painted, for the density of the screen it is painted on, at the size it is shown there.

#include "StripPicture.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <vector>

class TdxSmartImage
{
public:
    // `path` names a PNG; variants beside it for denser screens, at twice the size ("name@2x.png") and at the
    // common fractional densities ("name@1.25x.png", "name@1.5x.png"), are used where present.
    explicit TdxSmartImage(const QString& path);

    // Size in layout pixels, whatever the screen's density.
    QSize size() const { return m_size; }

    // The picture at `scale` device pixels per layout pixel, decoded on the first request. Between 1 and 2 it is the
    // variant made for that density, or else the large variant scaled down once by area averaging, never the small
    // one scaled up. A request at another scale replaces what was held; beyond what the variants cover, `scale` of
    // the result says what it holds.
    const StripPicture& at(qreal scale) const;

    // Starts decoding for `scale` on a worker thread, so that the first paint finds the picture ready, or nearly:
    // the window is built meanwhile. `at` waits for it; a paint at another scale decodes again.
    void prepare(qreal scale);

private:
    struct Variant
    {
        qreal scale;
        QString path;
    };

    struct Choice
    {
        qreal held; // the scale decoded for
        QString source;
    };
    Choice choose(qreal scale) const;
    bool holds(qreal held) const { return m_held.scale == held && !m_held.pieces.empty(); }

    QString m_path;
    std::vector<Variant> m_variants; // denser than 1, the largest first
    QSize m_size;
    mutable StripPicture m_held;
    mutable std::future<StripPicture> m_pending; // a decode started by `prepare`, not yet collected
};
