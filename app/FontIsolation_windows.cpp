// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontIsolation.h"

namespace Platform {

// Windows has no fontconfig configuration to replace; the text asks for the embedded faces by name.
void isolateFonts() { }

} // namespace Platform
