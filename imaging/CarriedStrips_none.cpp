// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CarriedStrips.h"

StripPicture carriedStrips(const QString&)
{
    return {};
}
