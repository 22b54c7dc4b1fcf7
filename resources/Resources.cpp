#include "Resources.h"

#include <QFontDatabase>

namespace Resources {

void registerFonts()
{
    static const bool registered = [] {
        for (const char* file :
            {"HelpSans-Bold", "HelpUI-Regular", "HelpUI-Bold", "HelpArabic-Regular", "HelpArabic-Bold"})
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file)));
        return true;
    }();
    (void)registered;
}

} // namespace Resources
