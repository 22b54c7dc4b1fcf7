// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CarriedStrips.h"

#include "PackedStrips.h"
#include "PngRows.h"

StripPicture carriedStrips(const QString& png)
{
    return unpackStrips(pngBytes(packedStripsPath(png)));
}
