// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Pages.h"

#include "PagerGeometry.h"

#include <array>

std::span<const PageDesc> helpPages()
{
    static const std::array pages{searchPage, sendingPage, copyingPage, contactPage};
    static_assert(pages.size() == HelpTabCount);
    // The strip leaves out a tab that does not fit, while screen readers would still list it.
    static_assert(zh::pager::tabFits(HelpTabCount - 1, PagerSize.width()), "every page's tab fits on the strip");
    return pages;
}
