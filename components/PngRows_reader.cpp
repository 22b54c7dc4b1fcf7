#include "PngRows.h"

#include <QBuffer>
#include <QImageReader>

// Without libpng: the whole picture is decoded first, then handed on row by row.
bool readPngRows(const QByteArray& bytes, const std::function<void(const QRgb* row)>& row)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image = QImageReader(&buffer, "png").read();
    if (image.isNull())
        return false;
    image.convertTo(pngRowFormat);
    for (int y = 0; y < image.height(); ++y)
        row(reinterpret_cast<const QRgb*>(image.constScanLine(y)));
    return true;
}
