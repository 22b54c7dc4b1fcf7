// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Pages.h"

#include <array>

std::span<const PageDesc> helpPages()
{
    static const std::array pages{searchPage, sendingPage, copyingPage, contactPage};
    static_assert(pages.size() == HelpTabCount);
    return pages;
}
