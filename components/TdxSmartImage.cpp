#include "TdxSmartImage.h"

#include "AreaScaler.h"
#include "PngRows.h"

#include <QFile>
#include <QImageReader>
#include <QResource>

namespace {

// The PNG as the executable carries it: resources stored uncompressed are read in place, without a copy.
QByteArray pngBytes(const QString& path)
{
    QResource resource(path);
    if (resource.isValid())
        return resource.uncompressedData();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StripPicture decode(const QString& path, qreal scale, QSize size)
{
    const QByteArray png = pngBytes(path);
    const QSize stored = QImageReader(path).size();
    if (!stored.isValid())
        return {};
    StripBuilder strips(size, scale);
    const auto keep = [&](const QRgb* row) { strips.addRow(row); };
    bool read = false;
    if (size == stored) {
        read = readPngRows(png, keep);
    } else {
        AreaScaler scaler(stored, size, keep);
        read = readPngRows(png, [&](const QRgb* row) { scaler.addRow(row); });
    }
    return read ? strips.finish() : StripPicture();
}

} // namespace

TdxSmartImage::TdxSmartImage(const QString& path)
    : m_path(path)
    , m_size(QImageReader(path).size())
{
    QString dense = path;
    dense.insert(path.lastIndexOf(u'.'), QLatin1String("@2x"));
    if (QFile::exists(dense))
        m_densePath = dense;
}

const StripPicture& TdxSmartImage::at(qreal scale) const
{
    const bool dense = scale > 1 && !m_densePath.isEmpty();
    const qreal sourceScale = dense ? 2 : 1;
    // Scaled down here once, by area averaging; scaled up only by the painter, beyond what the variants cover.
    const qreal held = std::min(scale, sourceScale);
    if (m_held.scale == held && !m_held.pieces.empty())
        return m_held;
    m_held = {}; // never two decoded copies at once
    const QSize size = held == sourceScale ? m_size * sourceScale
                                           : QSize(qRound(m_size.width() * held), qRound(m_size.height() * held));
    m_held = decode(dense ? m_densePath : m_path, held, size);
    return m_held;
}
