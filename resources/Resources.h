#pragma once

// What the executable carries: the pictures and the faces the text is set in.

#include <QString>

namespace Resources {

// Makes the embedded faces available to every font; call once before any text is laid out.
void registerFonts();

inline const QString framePicture = QStringLiteral(":/pictures/frame.png");
inline const QString fontsFolderPicture = QStringLiteral(":/pictures/fonts-folder.png");
inline const QString windowIcon = QStringLiteral(":/pictures/icon.png");

} // namespace Resources
