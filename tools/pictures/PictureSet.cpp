#include "PictureSet.h"

#include "FontsFolderPicture.h"
#include "FramePicture.h"
#include "IcoEncoder.h"
#include "PngEncoder.h"
#include "WindowIcon.h"

namespace PictureSet {

QList<GeneratedFile> generate()
{
    const QImage icon = WindowIcon::draw();
    QList<GeneratedFile> files{
        {QStringLiteral("pictures/frame.png"), encodePng(FramePicture::draw())},
        {QStringLiteral("pictures/frame@2x.png"), encodePng(FramePicture::draw(2))},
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
