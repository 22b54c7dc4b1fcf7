// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureSet.h"

#include "FontsFolderPicture.h"
#include "FramePicture.h"
#include "IcoEncoder.h"
#include "PngEncoder.h"
#include "WindowIcon.h"

#include "AreaScaler.h"
#include "PackedStrips.h"

#include <algorithm>

namespace {

// The large picture averaged down to `size`, by the code that would otherwise do it when the viewer starts, so that
// the viewer shows the same pixels either way.
QImage areaScaled(const QImage& large, QSize size)
{
    const QImage source = large.convertToFormat(QImage::Format_ARGB32);
    QImage result(size, QImage::Format_ARGB32);
    int y = 0;
    AreaScaler scaler(source.size(), size,
        [&](const QRgb* row) { std::copy_n(row, size.width(), reinterpret_cast<QRgb*>(result.scanLine(y++))); });
    for (int row = 0; row < source.height(); ++row)
        scaler.addRow(reinterpret_cast<const QRgb*>(source.constScanLine(row)));
    return result;
}

// The picture as the viewer holds it at `scale`, packed ready to paint: the strips the viewer would otherwise make of
// the PNG at start-up.
QByteArray packed(const QImage& picture, qreal scale)
{
    const QImage rows = picture.convertToFormat(QImage::Format_ARGB32);
    StripBuilder strips(rows.size(), scale, QImage::Format_ARGB32);
    for (int y = 0; y < rows.height(); ++y)
        strips.addRow(reinterpret_cast<const QRgb*>(rows.constScanLine(y)));
    return packStrips(strips.finish());
}

} // namespace

namespace PictureSet {

QList<GeneratedFile> generate()
{
    const QImage icon = WindowIcon::draw();
    const QImage frame = FramePicture::draw();
    const QImage largeFrame = FramePicture::draw(2);
    // Screens at 125 % and 150 % get the frame at their size ready made, rather than averaging it at start-up.
    const QImage frame125 = areaScaled(largeFrame, scaledSize(FramePicture::size, 1.25));
    const QImage frame150 = areaScaled(largeFrame, scaledSize(FramePicture::size, 1.5));
    QList<GeneratedFile> files{
        {QStringLiteral("pictures/frame.png"), encodePng(frame)},
        {QStringLiteral("pictures/frame@2x.png"), encodePng(largeFrame)},
        {QStringLiteral("pictures/frame@1.25x.png"), encodePng(frame125)},
        {QStringLiteral("pictures/frame@1.5x.png"), encodePng(frame150)},
        // The same frames packed ready to paint, for the start-up at each of those densities.
        {QStringLiteral("pictures/frame.strips"), packed(frame, 1)},
        {QStringLiteral("pictures/frame@2x.strips"), packed(largeFrame, 2)},
        {QStringLiteral("pictures/frame@1.25x.strips"), packed(frame125, 1.25)},
        {QStringLiteral("pictures/frame@1.5x.strips"), packed(frame150, 1.5)},
        {QStringLiteral("pictures/fonts-folder.png"), encodePng(FontsFolderPicture::draw())},
        // The same icon twice: as PNG for the window at run time, as an icon file for the executable's resources.
        {QStringLiteral("pictures/icon.png"), encodePng(icon)},
        {QStringLiteral("platform/windows/zorvane-help.ico"), encodeIco(icon)},
    };
    for (int side : themeIconSizes) {
        files.append({QStringLiteral("platform/linux/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(themeIconName),
            encodePng(WindowIcon::drawSquare(side))});
    }
    return files;
}

} // namespace PictureSet
