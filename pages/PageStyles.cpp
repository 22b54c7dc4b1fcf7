/*
 * Builds the four help pages' tab and surface looks into one fixed table, each entry tagged with
 * its page's name, and hands the table out through helpPageStyles. The tabs differ only in two
 * colours, and every surface is flat Cream.
 */
#include "PageStyles.h"

using zh::pager::GradientKind;
using zh::pager::PageAppearance;
using zh::pager::PageStyle;
using zh::pager::TabAppearance;

namespace {

// These are file-local, so unqualified uses below take these values and not the looks constants of
// the same values.
constexpr TColor Cream = 15138559; // (255, 254, 230)
constexpr TColor Sand = 10736609; // (225, 211, 163)
constexpr TColor Sage = 14016477; // (221, 223, 213)
constexpr TColor Amber = 6343929; // (249, 204, 96)
constexpr TColor Navy = 9126421; // (21, 66, 139)

// The four records differ only in Color and ColorMirrorHot.
constexpr TabAppearance helpTab(TColor color, TColor colorMirrorHot)
{
    TabAppearance a;
    a.Color = color;
    a.ColorTo = a.ColorMirror = a.ColorMirrorTo = clWhite;
    a.Gradient = a.GradientMirror = GradientKind::ggVertical;
    a.BorderColor = clNone;
    a.TextColor = Navy;

    a.ColorHot = a.ColorHotTo = Cream;
    a.ColorMirrorHot = colorMirrorHot;
    a.ColorMirrorHotTo = Sand;
    // Cream is both the centre colour and the rim colour, so the hot top half is plain Cream.
    a.GradientHot = GradientKind::ggRadial;
    a.GradientMirrorHot = GradientKind::ggVertical;
    a.BorderColorHot = Cream;
    a.TextColorHot = Navy;

    a.ColorSelected = a.ColorSelectedTo = a.ColorMirrorSelected = a.ColorMirrorSelectedTo = Cream;
    a.GradientSelected = a.GradientMirrorSelected = GradientKind::ggVertical;
    a.BorderColorSelected = Cream;
    a.BorderColorSelectedHot = Amber;
    // clNone keeps the outline off while a tab is pressed, because chooseTabLook sets the pressed
    // tab's outline to BorderColorDown last.
    a.BorderColorDown = clNone;
    a.TextColorSelected = Navy;

    a.Font = {TFontFace::Tahoma, 11, false, clWindowText};
    return a;
}

constexpr PageAppearance helpPage()
{
    PageAppearance p;
    // Every fill and the border are Cream, so the surface paints flat with a Cream edge.
    p.Color = p.ColorTo = p.ColorMirror = p.ColorMirrorTo = p.BorderColor = Cream;
    p.Gradient = p.GradientMirror = GradientKind::ggVertical;
    return p;
}

constexpr std::array<PageStyle, 4> Styles{{
    {"AdvOfficePage6", helpTab(Cream, Sage), helpPage()},
    {"AdvOfficePage3", helpTab(clBtnFace, Cream), helpPage()},
    {"AdvOfficePage4", helpTab(clBtnFace, Cream), helpPage()},
    {"AdvOfficePage5", helpTab(Cream, Cream), helpPage()},
}};

} // namespace

const std::array<PageStyle, 4>& helpPageStyles()
{
    return Styles;
}
