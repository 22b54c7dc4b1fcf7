// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The third tab: copying verses into a Word file.

#include "Pages.h"

namespace {

// One array element per caption line; with a single element, this heading is one line.
constexpr std::u16string_view Label3[] = {
    u"كيفية النسخ",
};

// Each element is one caption line, shown top to bottom in Label4's box. The empty strings are
// blank lines between the steps and sections. Since text() sets no HeardDesc, this block is read
// as Arabic and its Latin letters as French.
constexpr std::u16string_view Label4[] = {
    u"النسخ بالتحديد  :",
    u"أولا :  فتح ملف الوورد المراد النسخ فيه ووضع ",
    u"",
    u"ثانيا: اختيار الاستفتاح: قال تعالى، البسملة، ",
    u"الاستعاذة (يمكن عدم اختيار أي منها).",
    u"",
    u"ثالثا: تحديد الكلمات أو الآيات المراد نسخها ثم الضغط على النسخ بالتحديد.",
    u"يختفي البرنامج إلى شريط المهام ويترك مهلة بضع ثوان لتكبير ",
    u"ملف الوورد (إن كان مختفيا في شريط المهام) بعدها يظهر النص المختار .",
    u"في حال عدم ظهور الآيات في ملف الوورد يمكن الضغط على crtl+V ",
    u"أو على نسخ (Coller ) .",
    u"",
    u"طرق النسخ اللأخرى  :",
    u"نفس المراحل بالنسبة للنسخ بالصفحات إلا أنه هنا نقوم باختيار الصفحة ",
    u"الأولى والصفحة الأخيرة بدلا من التحديد.",
    u" كلما كانت عدد الصفحات أكبر كان النسخ أبطء على حسب نوع الجهاز.",
    u"",
    u"ملاحظة:",
    u" بعد الضغط على مفتاح النسخ وإظهار ملف الوورد من الأحسن ",
    u" عدم الضغط على أي مفتاح في لوحة المفاتيح إلى أن تتم عملية النسخ.",
};

// clang-format off
constexpr ControlDesc children[] = {
    //      name        left   top  width height  font                  direction          caption
    picture("Image8",  {  -7,  -46, 537, 734}, TPicture::Frame).decorative(),
    text(   "Label3",  { 373,   64,  74,  24}, arialBold(20),        RightToLeft,       Label3),
    text(   "Label4",  {  82,   98, 366, 360}, arialBold(15),        RightToLeft,       Label4),
};
// clang-format on

} // namespace

// The name and the tab colours match the AdvOfficePage4 record in PageStyles.cpp: clBtnFace as the
// idle top colour and Cream as the hot lower start colour. helpPages puts this page third.
const PageDesc copyingPage{
    "AdvOfficePage4", u"النسخ", children, looks::helpTab(clBtnFace, looks::Cream), looks::helpPage()};
