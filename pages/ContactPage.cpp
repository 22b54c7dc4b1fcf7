// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The fourth tab: how to reach the maker.

#include "Pages.h"

#include "ContactAddress.h"

namespace {

constexpr std::u16string_view Label14[] = {
    u"نسعد لتلقي ملاحظاتكم، استفساراتكم، انطباعاتكم ",
    u"           أو اقتراح برامج أخرى على:   ",
    u"  ",
};

constexpr std::u16string_view Label15[] = {
    u"" ZORVANE_CONTACT_ADDRESS,
};

// clang-format off
constexpr ControlDesc children[] = {
    //      name        left   top  width height  font                  direction          caption
    picture("Image9",  {  -7,  -46, 537, 734}, TPicture::Frame).decorative(),
    text(   "Label14", { 127,  122, 294,  66}, arialBold(19),        RightToLeft,       Label14),
    text(   "Label15", { 191,  208, 176,  19}, arialBold(17),        RightToLeft,       Label15).readIn(French),
};
// clang-format on

} // namespace

const PageDesc contactPage{
    "AdvOfficePage5", u"اتصل بنا", children, looks::helpTab(looks::Cream, looks::Cream), looks::helpPage()};
