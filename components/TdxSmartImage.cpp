#include "TdxSmartImage.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Screens this dense or denser take the picture drawn at twice the size; below it, scaling the
// normal one up looks better than scaling the large one down.
constexpr qreal kDenseRatio = 1.5;

} // namespace

TdxSmartImage::TdxSmartImage(const QString& path)
{
    QString file = path;
    qreal ratio = 1;
    if (qApp && qApp->devicePixelRatio() >= kDenseRatio) {
        QString dense = path;
        dense.insert(path.lastIndexOf(u'.'), QLatin1String("@2x"));
        if (QFile::exists(dense)) {
            file = dense;
            ratio = 2;
        }
    }
    QImage image = QImageReader(file).read();
    image.setDevicePixelRatio(ratio);
    m_pixmap = QPixmap::fromImage(std::move(image));
}
