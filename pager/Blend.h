// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TColor.h"

namespace zh::pager {

// `level` percent of a over the rest of b, channel by channel. At or beyond the
// ends the stored value comes through untouched (clNone and system colours
// included); in between, system colours are resolved and clNone counts as white.
TColor blend(TColor a, TColor b, int level);

} // namespace zh::pager
