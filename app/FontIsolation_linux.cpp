#include "Resources.h"

#if defined(ZH_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace Resources {

void isolateFonts()
{
#if defined(ZH_HAVE_FONTCONFIG)
    // An empty configuration of our own: the system's fonts are never listed or loaded (most of the
    // start-up time of a bare window goes there), and its rendering rules do not apply, so every
    // machine draws the same. Qt keeps this configuration once it is current.
    FcConfig* config = FcConfigCreate();
    if (config && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    if (config)
        FcConfigDestroy(config); // the current configuration holds its own reference
#endif
}

} // namespace Resources
