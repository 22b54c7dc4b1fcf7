#include "Pages.h"

#include <array>

std::span<const PageDesc> helpPages()
{
    static const std::array pages{searchPage, sendingPage, copyingPage, contactPage};
    static_assert(pages.size() == HelpTabCount);
    return pages;
}
