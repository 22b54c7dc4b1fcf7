// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The second tab: sending a Word file together with the page fonts it uses.

#include "Pages.h"

namespace {

constexpr std::u16string_view Label1[] = {
    u" لإرسال ملف الوورد لشخص لم يثبت Zorvane في جهازه",
    u"   يجب إرسال الخطوط المستعملة في الملف.",
    u"اسم كل خط هو حرفP  متبوعا برقم الصفحة.",
    u"",
    u" مثال: اسم خط  سورة الفاتحة: P001    سورة الناس:  P604 ",
    u"       الآية 6 من سورة البقرة: P003.",
    u" ",
    u"ملفات الخطوط نجدها في المستند ",
    u"C:\\Windows\\Fonts",
    u"كما تبين الصورة أدناه.",
};

constexpr std::u16string_view Label2[] = {
    u"إرسال الملف:",
};

// clang-format off
constexpr ControlDesc children[] = {
    //      name        left   top  width height  font                  direction          caption
    picture("Image6",  {  -7,  -46, 537, 734}, TPicture::Frame).decorative(),
    text(   "Label1",  { 115,   98, 334, 180}, arialBold(15),        RightToLeft,       Label1),
    text(   "Label2",  { 360,   64,  89,  24}, arialBold(20),        RightToLeft,       Label2),
    picture("Image7",  {  63,  282, 400, 240}, TPicture::FontsFolder),
};
// clang-format on

} // namespace

const PageDesc sendingPage{
    "AdvOfficePage3", u"إرسال الملف لصديق", children, looks::helpTab(clBtnFace, looks::Cream), looks::helpPage()};
