#include "FontIsolation.h"

#include <fontconfig/fontconfig.h>

namespace Platform {

void isolateFonts()
{
    // An empty configuration of our own: the system's fonts are never listed or loaded (most of the
    // start-up time of a bare window goes there), and its rendering rules do not apply, so every
    // machine draws the same. Qt keeps this configuration once it is current.
    FcConfig* config = FcConfigCreate();
    if (config && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    if (config)
        FcConfigDestroy(config); // the current configuration holds its own reference
}

} // namespace Platform
