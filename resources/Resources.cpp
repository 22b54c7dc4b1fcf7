// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Resources.h"

#include <QFontDatabase>
#include <QResource>

namespace Resources {

void registerFonts()
{
    static const bool registered = [] {
        for (const char* file :
            {"HelpSans-Bold", "HelpUI-Regular", "HelpUI-Bold", "HelpArabic-Regular", "HelpArabic-Bold"}) {
            // The faces are read where the executable holds them, not copied: they stay for the program's life.
            const QResource face(QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file)));
            QFontDatabase::addApplicationFontFromData(face.uncompressedData());
        }
        return true;
    }();
    (void)registered;
}

} // namespace Resources
