// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture `png` in the form packed ready to paint, where the build carries one beside it. One implementation per
// build: CarriedStrips_packed.cpp unpacks it; CarriedStrips_none.cpp, for a build that carries only the PNGs, has none.

#include "StripPicture.h"

#include <QString>

// The packed form of `png`, unpacked; a picture holding no pieces when there is none, or it is damaged.
StripPicture carriedStrips(const QString& png);
