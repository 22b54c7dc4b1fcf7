// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The first tab: how searching matches words, and the note on the computer's language.

#include "Pages.h"

namespace {

constexpr std::u16string_view Label16[] = {
    u"أ.شهدوا أ.نبئكم أ.مة ",
};

constexpr std::u16string_view Label17[] = {
    u"اللا.",
};

constexpr std::u16string_view Label18[] = {
    u"يسمح البرنامج بالبحث عن كلمة أو جملة بحثا مطابقا أو جزئيا. ",
    u"مثال: إذا كتبت كلمة \"لهم\" ثم اخترت البحث المطابق النتائج  تكون عبارة ",
    u"عن مواضع هذه الكلمة كاملة لوحدها فقط.",
    u"أما إن اخترت البحث مطابقا أوجزئيا تحصل على الآيات التي وردت فيها \"لهم\" ",
    u"  ككلمة أو كجزء من كلمة مثال: قولهم، مثلهم، فلهم، ولهم... ",
    u"",
    u"البرنامج يراعي المقطوع والموصول في البحث:",
    u"\"في ما\" تعطي نتيجة مغايرة ل \"فيما\"",
    u"كذلك التاءات المربوطة والمفتوحة: إذا كتبت \"رحمة\"  نتيجة البحث ",
    u"هي المواضع التي وردت فيها هذه الكلمة مربوطة فقط ",
    u" أما إذا كتبت \"رحمت \" فالنتيجة هي مواضع هذه الكلمة بالتاء المبسوطة.",
    u"",
    u"1. الكلمات المعرّفة ب ال والمبدوءة بهمزة مثال الأرض",
    u" للبحث عنها نكتب الارض. ",
    u"2. الكلمات المعرّفة ب ال والمبدوءة بهمزة ممدودة مثال الآخرة",
    u" للبحث عنها نكتب الآخرة.",
    u"3. الكلمات التي فيها همزة ممدودة أصلية (غير استفهامية)",
    u" للبحث عنها نكتب الألف بمدة",
    u" مثال ءادم، ءامنوا نكتب آدم،  آمنوا.",
    u"",
    u"4. الكلمات التي فيها همزة مفتوحة متبوعة بهمزة ثانية إذا كانت غير مفتوحة ",
    u"مثال: أأُشهدوا، أأُنبئكم، أئمة",
    u"للبحث عنها نكتب نقطة مكان الهمزة الثانية:",
    u"أما إن كانت الهمزة الثانية مفتوحة أيضا مثال: أألد للبحث عنها نكتب ءالد.",
    u"",
    u"5. الكلمات التالية: أالله، أالذكرين، أالآن، اللائي",
    u" نكتب: آلله، آلذكرين، آلآن،        (اللا متبوعة بنقطة)",
};

// The note's heading, set apart in red and placed just above Label6 (top 524 against 540).
constexpr std::u16string_view Label5[] = {
    u"ملاحظة",
};

// Says that search finds nothing unless the computer's language is Arabic, and leads into the menu
// path in Label7.
constexpr std::u16string_view Label6[] = {
    u"من أجل إيجاد نتائج البحث يجب أن تكون لغة الكمبيوتر عربية .",
    u"في حال عدم تغيير اللغة لا يمكن إيجاد نتائج البحث",
    u"لتحويل اللغة إلى العربية يجب اتباع الخطوات أدناه بدءا من قائمة إبدأ:",
};

// The menu path, laid out left to right and read in French. Only the parenthesised instruction is
// Arabic, and the screen-reader rules give that run Arabic by its letters while the rest stays
// French.
constexpr std::u16string_view Label7[] = {
    u"Menu Demarrer -> panneau de configuration-> ",
    u"option régional et linguistique(langue et region)-> ",
    u"administration ->(ثم اختيار العربية) arabe",
};

// clang-format off
constexpr ControlDesc children[] = {
    //      name        left   top  width height  font                  direction          caption
    picture("Image10", {  -8,  -46, 537, 734}, TPicture::Frame).decorative(),
    text(   "Label16", { 105,  424, 128,  22}, arialBold(19),        RightToLeft,       Label16).heardWithin("Label18", 22),
    text(   "Label17", { 293,  499,  23,  22}, arialBold(19),        RightToLeft,       Label17).heardWithin("Label18", 26),
    text(   "Label18", {  62,   33, 388, 486}, arialBold(15),        RightToLeft,       Label18),
    text(   "Label5",  { 409,  524,  41,  19}, arialBold(17, clRed), LeftToRight,       Label5),
    text(   "Label6",  {  85,  540, 343,  54}, arialBold(15),        RightToLeft,       Label6),
    text(   "Label7",  {  72,  597, 381,  54}, tahomaBold(15),       LeftToRight,       Label7).readIn(French),
};
// clang-format on

} // namespace

// The page's object name is AdvOfficePage6 and its tab caption is البحث. The children table
// supplies its controls, and its tab is drawn in Cream and Sage.
const PageDesc searchPage{
    "AdvOfficePage6", u"البحث", children, looks::helpTab(looks::Cream, looks::Sage), looks::helpPage()};
