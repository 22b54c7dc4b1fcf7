#pragma once

// The help window's settings for its pager: how each page's tab and surface look.

#include "TabAppearance.h"

#include <array>

// The four help pages in tab order: AdvOfficePage6, AdvOfficePage3, AdvOfficePage4, AdvOfficePage5.
const std::array<zh::pager::PageStyle, 4>& helpPageStyles();
