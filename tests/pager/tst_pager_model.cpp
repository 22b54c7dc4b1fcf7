// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Strip geometry, colour blending, the page records and the choice of a tab's colours.

#include "Blend.h"
#include "DesignedColours.h"
#include "PagerGeometry.h"
#include "TabAppearance.h"
#include "TabLook.h"

#include "PageDescription.h"

#include <QTest>

using namespace zh::pager;

namespace {

const TColor Navy = designed("caption");

// Turns a colour into text, so that a failing QCOMPARE shows readable values. clNone is checked
// first and system colours second, each keeping its own name. Only plain colours are resolved to
// RGB, so a system colour and its resolved RGB print differently and never compare equal.
QString colourName(TColor c)
{
    if (c == clNone)
        return QStringLiteral("clNone");
    if (isSystemColor(c))
        return QStringLiteral("system(%1)").arg(c.stored() & 0xFF);
    const Rgb v = resolve(c);
    return QStringLiteral("(%1, %2, %3)").arg(v.r).arg(v.g).arg(v.b);
}

// Flattens every field of a TabLook (both halves' from, to and kind, the outline and the caption)
// into one string, so a look mismatch names the field that differs. Any kind other than ggRadial
// prints as vertical.
QString describe(const TabLook& l)
{
    auto half = [](const HalfFill& h) {
        return colourName(h.from) + QStringLiteral("->") + colourName(h.to)
            + (h.kind == GradientKind::ggRadial ? QStringLiteral(" radial") : QStringLiteral(" vertical"));
    };
    return QStringLiteral("upper %1, lower %2, outline %3, caption %4")
        .arg(half(l.upper), half(l.lower), colourName(l.outline), colourName(l.caption));
}

} // namespace

// Lets QTest data columns hold these types.
Q_DECLARE_METATYPE(TabVisualState)
Q_DECLARE_METATYPE(TabLook)

class TestPagerModel : public QObject
{
    Q_OBJECT

private slots:
    void tabEdges_data();
    void tabEdges();
    void fitRule_data();
    void fitRule();
    void hitTest_data();
    void hitTest();
    void pagerAreas();
    void outlinePassesThroughTheGivenPoints();
    void halvesSplitElevenRowsDown();
    void blend_data();
    void blend();
    void restingLooks_data();
    void restingLooks();
    void captionFont();
    void lookChoice_data();
    void lookChoice();
};

void TestPagerModel::tabEdges_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QRect>("caption");
    // Each tab is 125 wide with a 4 pixel gap, and the first starts at 5. The caption box starts
    // 11 in from the left edge and runs to the right edge: for the second tab, 134 + 11 = 145 and
    // 259 - 145 = 114.
    QTest::newRow("first") << 0 << 5 << 130 << QRect(16, 4, 114, 26);
    QTest::newRow("second") << 1 << 134 << 259 << QRect(145, 4, 114, 26);
    QTest::newRow("third") << 2 << 263 << 388 << QRect(274, 4, 114, 26);
    QTest::newRow("fourth") << 3 << 392 << 517 << QRect(403, 4, 114, 26);
}

void TestPagerModel::tabEdges()
{
    QFETCH(int, tab);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QRect, caption);
    QCOMPARE(tabLeft(tab), left);
    QCOMPARE(tabRight(tab), right);
    // The rect spans 26 rows from row 4, while the edge box ends at row 27, so the two forms are
    // not interchangeable.
    QCOMPARE(tabRect(tab), QRect(left, 4, 125, 26));
    QCOMPARE(tabBox(tab), (EdgeBox{left, 4, right, 27}));
    QCOMPARE(captionBox(tab), caption);
}

void TestPagerModel::fitRule_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("fitting");
    // A tab fits when the client width is at least its right edge plus 8. The last tab's right
    // edge is 517, so it fits at 525 and not at 524. The third tab's right edge is 388, so it fits
    // at 396 and not at 395. At 100 not even the first tab (130 + 8) fits.
    QTest::newRow("the window") << 531 << 4;
    QTest::newRow("last tab exactly at the limit") << 525 << 4;
    QTest::newRow("last tab one past the limit") << 524 << 3;
    QTest::newRow("third tab exactly at the limit") << 396 << 3;
    QTest::newRow("third tab one past the limit") << 395 << 2;
    QTest::newRow("nothing fits") << 100 << 0;
}

void TestPagerModel::fitRule()
{
    QFETCH(int, clientWidth);
    QFETCH(int, fitting);
    QCOMPARE(fittingTabCount(4, clientWidth), fitting);
}

void TestPagerModel::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("tab");
    // The hit area is left <= x < right and 4 <= y <= 25, so (129, 25) hits while x = 517 and y =
    // 26 miss. The sloping corner (6, 5) lies outside the drawn outline yet still hits, because
    // hits follow the rectangle, not the outline.
    QTest::newRow("first tab, top-left pixel") << QPoint(5, 4) << 0;
    QTest::newRow("first tab, last column, last strip row") << QPoint(129, 25) << 0;
    QTest::newRow("first tab's sloping corner") << QPoint(6, 5) << 0;
    QTest::newRow("gap, first column") << QPoint(130, 10) << -1;
    QTest::newRow("gap, last column") << QPoint(133, 10) << -1;
    QTest::newRow("second tab, first column") << QPoint(134, 10) << 1;
    QTest::newRow("third tab middle") << QPoint(325, 15) << 2;
    QTest::newRow("fourth tab, last column") << QPoint(516, 20) << 3;
    QTest::newRow("right of the last tab") << QPoint(517, 20) << -1;
    QTest::newRow("far right") << QPoint(530, 10) << -1;
    QTest::newRow("left margin") << QPoint(4, 10) << -1;
    QTest::newRow("row just above the tabs") << QPoint(67, 3) << -1;
    QTest::newRow("top row") << QPoint(67, 0) << -1;
    QTest::newRow("first page row under a tab") << QPoint(67, 26) << -1;
    QTest::newRow("deep in the page") << QPoint(67, 300) << -1;
    QTest::newRow("outside the pager") << QPoint(-3, 10) << -1;
}

void TestPagerModel::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, tab);
    // Four tabs at the window's width of 531, where all four fit.
    QCOMPARE(tabAt(point, 4, 531), tab);
}

void TestPagerModel::pagerAreas()
{
    // The strip band covers the full width and 26 rows. The tabs and the page are each inset by
    // one pixel at both sides. The page starts at row 26 and is 701 tall, which leaves two of the
    // 729 rows below it.
    QCOMPARE(stripBand(531), QRect(0, 0, 531, 26));
    QCOMPARE(tabsRect(531), QRect(1, 4, 529, 26));
    QCOMPARE(pageRect(QSize(531, 729)), QRect(1, 26, 529, 701));
}

void TestPagerModel::outlinePassesThroughTheGivenPoints()
{
    // Second tab: L = 134, R = 259.
    const QPainterPath path = tabOutline(tabBox(1));
    // Read as a QPainterPath: a move to (134, 27), then a cubic curve (three elements: end point
    // at index 3, control points at 1 and 2) up the left slope, a line along the top at row 4, a
    // second cubic down the right slope, and a line back to the start. That gives nine elements.
    const QList<QPointF> expected{
        {134, 27}, {137, 26}, {141, 5}, {144, 4}, {249, 4}, {252, 5}, {256, 26}, {259, 27}, {134, 27}};
    QCOMPARE(path.elementCount(), int(expected.size()));
    for (int i = 0; i < path.elementCount(); ++i)
        QCOMPARE(QPointF(path.elementAt(i)), expected.at(i));
    QVERIFY(path.elementAt(1).type == QPainterPath::CurveToElement);
    QVERIFY(path.elementAt(4).type == QPainterPath::LineToElement);
    QVERIFY(path.elementAt(5).type == QPainterPath::CurveToElement);
    // The bounding box runs from row 4 to row 27, which makes it 23 tall.
    QCOMPARE(path.boundingRect(), QRectF(134, 4, 125, 23));
}

void TestPagerModel::halvesSplitElevenRowsDown()
{
    const HalfGeometry up = upperHalf(tabBox(0));
    const HalfGeometry low = lowerHalf(tabBox(0));
    // The upper half takes the 11 rows 4..14 and the lower half takes rows 15..27.
    QCOMPARE(up.firstRow, 4);
    QCOMPARE(up.lastRow, 14);
    QCOMPARE(low.firstRow, 15);
    QCOMPARE(low.lastRow, 27);
    QCOMPARE(up.gradientStart.y(), 4.0);
    QCOMPARE(low.gradientEnd.y(), 27.0);
    // The upper ellipse is centred near the tab's top edge and the lower one near its bottom edge.
    // These are where the radial fill is centred.
    QCOMPARE(up.ellipse, QRectF(5, -7, 125, 23));
    QCOMPARE(up.centre, QPointF(67, 4));
    QCOMPARE(low.ellipse, QRectF(5, 15, 125, 23));
    QCOMPARE(low.centre, QPointF(67, 27));
}

void TestPagerModel::blend_data()
{
    QTest::addColumn<TColor>("a");
    QTest::addColumn<TColor>("b");
    QTest::addColumn<int>("level");
    QTest::addColumn<TColor>("expected");
    // The level is a's weight in percent, and halves round to even. At 1 %, white over black gives
    // 2.55, which rounds to 3. At 50 %, red 3 gives 1.5, which rounds to 2, while red 1 gives 0.5,
    // which rounds to 0.
    QTest::newRow("page bevel, halves round to even") << clWhite << Cream << 50 << rgb(255, 254, 242);
    QTest::newRow("20 %") << Amber << Cream << 20 << rgb(254, 244, 203);
    QTest::newRow("60 %") << Amber << Cream << 60 << rgb(251, 224, 150);
    QTest::newRow("1 % rounds up") << clWhite << clBlack << 1 << rgb(3, 3, 3);
    QTest::newRow("99 % rounds down") << clWhite << clBlack << 99 << rgb(252, 252, 252);
    QTest::newRow("odd half rounds up") << rgb(3, 0, 0) << clBlack << 50 << rgb(2, 0, 0);
    QTest::newRow("even half rounds down") << rgb(1, 0, 0) << clBlack << 50 << rgb(0, 0, 0);
    // Between the two ends, clNone is blended as white.
    QTest::newRow("clNone blends as white") << Cream << clNone << 40 << rgb(255, 255, 245);
    QTest::newRow("clNone blends as white, other side") << clNone << Cream << 60 << rgb(255, 255, 245);
    QTest::newRow("button face is resolved") << Cream << clBtnFace << 40 << rgb(246, 246, 236);
    // At 100, or above it, a is returned unchanged. At 0, or below it, b is returned unchanged. An
    // unresolved system colour or clNone then comes back as it went in.
    QTest::newRow("100 % keeps clNone") << clNone << Cream << 100 << clNone;
    QTest::newRow("0 % keeps clNone") << Cream << clNone << 0 << clNone;
    QTest::newRow("above 100 keeps a") << clBtnFace << Cream << 120 << clBtnFace;
    QTest::newRow("below 0 keeps b") << Cream << clBtnFace << -20 << clBtnFace;
}

void TestPagerModel::blend()
{
    QFETCH(TColor, a);
    QFETCH(TColor, b);
    QFETCH(int, level);
    QFETCH(TColor, expected);
    QCOMPARE(colourName(zh::pager::blend(a, b, level)), colourName(expected));
}

// Each page's tab in the looks it rests in, as the design gives them.
void TestPagerModel::restingLooks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<TabVisualState>("state");
    QTest::addColumn<TabLook>("expected");

    const auto V = GradientKind::ggVertical;
    const auto R = GradientKind::ggRadial;
    // The fields are selected, hot, pressed, the animation mode, the hover level and the press
    // level. 120 is the level a hot tab rests at.
    const TabVisualState normal{false, false, false, AnimationMode::Idle, 0, 0};
    const TabVisualState hot{false, true, false, AnimationMode::Idle, 120, 0};
    const TabVisualState selected{true, false, false, AnimationMode::Idle, 0, 0};
    const TabVisualState selectedHot{true, true, false, AnimationMode::Idle, 120, 0};
    for (int k = 0; k < 4; ++k) {
        // The middle two tabs start from the button face, the outer two from the page colour.
        const TColor top = k == 1 || k == 2 ? clBtnFace : Cream;
        // Only the first tab's hot lower half starts from Sage.
        const TColor hotLowerFrom = k == 0 ? Sage : Cream;
        QTest::addRow("tab %d normal", k + 1)
            << k << normal << TabLook{{top, clWhite, V}, {clWhite, clWhite, V}, clNone, Navy};
        QTest::addRow("tab %d hot", k + 1)
            << k << hot << TabLook{{Cream, Cream, R}, {hotLowerFrom, Sand, V}, Cream, Navy};
        QTest::addRow("tab %d selected", k + 1)
            << k << selected << TabLook{{Cream, Cream, V}, {Cream, Cream, V}, Cream, Navy};
        QTest::addRow("tab %d selected under the pointer", k + 1)
            << k << selectedHot << TabLook{{Cream, Cream, V}, {Cream, Cream, V}, Amber, Navy};
    }
}

void TestPagerModel::restingLooks()
{
    QFETCH(int, page);
    QFETCH(TabVisualState, state);
    QFETCH(TabLook, expected);
    // page doubles as the index into helpPages() and as the tab number.
    const TabLook got = chooseTabLook(helpPages()[std::size_t(page)].tab, state);
    QCOMPARE(describe(got), describe(expected));
}

void TestPagerModel::captionFont()
{
    // Every page's tab caption font must match the design's face, pixel size and boldness. Any
    // face other than Tahoma prints as Arial.
    const QJsonValue want = design::at("strip", "captionFont");
    for (const PageDesc& s : helpPages()) {
        const TFontDesc& f = s.tab.Font;
        QCOMPARE(QLatin1String(f.face == TFontFace::Tahoma ? "Tahoma" : "Arial"), want["face"].toString());
        QCOMPARE(f.pixelSize, want["pixels"].toInt());
        QCOMPARE(f.bold, want["bold"].toBool());
    }
}

void TestPagerModel::lookChoice_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<TabVisualState>("state");
    QTest::addColumn<TabLook>("expected");

    using enum AnimationMode;
    const auto V = GradientKind::ggVertical;
    const auto R = GradientKind::ggRadial;
    auto st = [](bool selected, bool hot, bool pressed, AnimationMode mode, int hover, int press) {
        return TabVisualState{selected, hot, pressed, mode, hover, press};
    };
    // Every look keeps the Navy caption.
    auto look = [](HalfFill up, HalfFill low, TColor outline) { return TabLook{up, low, outline, Navy}; };

    const TabLook normal1 = look({clBtnFace, clWhite, V}, {clWhite, clWhite, V}, clNone);
    const TabLook hot0 = look({Cream, Cream, R}, {Sage, Sand, V}, Cream);
    const TabLook selected = look({Cream, Cream, V}, {Cream, Cream, V}, Cream);

    QTest::newRow("normal") << 1 << st(false, false, false, Idle, 0, 0) << normal1;
    // Hover levels below zero give the plain normal look, as blend returns b there.
    QTest::newRow("normal after a fade-out") << 1 << st(false, false, false, Idle, -20, 0) << normal1;
    QTest::newRow("hot") << 0 << st(false, true, false, Idle, 120, 0) << hot0;
    QTest::newRow("hot, holding at 120") << 0 << st(false, true, false, Hover, 120, 0) << hot0;
    // Each colour is the hot colour blended over the normal one at 40. The upper half's start is
    // Cream over the button face, giving (246, 246, 236). Cream over white gives (255, 255, 245),
    // and Sand over white gives (243, 237, 218). Being hot, the upper half turns radial.
    QTest::newRow("hot, fading in at 40") << 1 << st(false, true, false, Hover, 40, 0)
                                          << look({rgb(246, 246, 236), rgb(255, 255, 245), R},
                                                 {rgb(255, 255, 245), rgb(243, 237, 218), V}, rgb(255, 255, 245));
    // These are the same blended colours, but a tab that is not hot keeps the normal vertical
    // kinds.
    QTest::newRow("fading out at 40 keeps normal kinds")
        << 1 << st(false, false, false, Hover, 40, 0)
        << look({rgb(246, 246, 236), rgb(255, 255, 245), V}, {rgb(255, 255, 245), rgb(243, 237, 218), V},
               rgb(255, 255, 245));
    // At level 0, blend returns the normal colours exactly.
    QTest::newRow("fade-out reached 0") << 1 << st(false, false, false, Hover, 0, 0) << normal1;
    QTest::newRow("selected") << 0 << st(true, false, false, Idle, 0, 0) << selected;
    QTest::newRow("selected and hot") << 0 << st(true, true, false, Idle, 120, 0)
                                      << look(selected.upper, selected.lower, Amber);
    // For the selected tab, only the outline fades: Amber over Cream at 60 gives (251, 224, 150).
    QTest::newRow("selected, outline fading at 60")
        << 0 << st(true, false, false, Hover, 60, 0) << look(selected.upper, selected.lower, rgb(251, 224, 150));
    // Below zero the outline is the plain Cream.
    QTest::newRow("selected, outline faded out")
        << 0 << st(true, false, false, Hover, -20, 0) << look(selected.upper, selected.lower, Cream);
    // In Press mode at press level 0, the tab shows the hot colours in the selected tab's vertical
    // kinds.
    QTest::newRow("just selected: hot colours, selected kinds")
        << 0 << st(true, true, false, Press, 120, 0) << look({Cream, Cream, V}, {Sage, Sand, V}, Cream);
    // As the press level rises, the lower half and the outline move from the hot colours toward
    // the selected ones. The outline here is Amber over Cream at 40.
    QTest::newRow("selection settling at 40")
        << 0 << st(true, true, false, Press, 120, 40)
        << look({Cream, Cream, V}, {rgb(235, 235, 220), rgb(237, 228, 190), V}, rgb(253, 234, 176));
    // At press level 100 the tab has the full selected look with the Amber outline.
    QTest::newRow("selection settled") << 0 << st(true, true, false, Press, 120, 100)
                                       << look(selected.upper, selected.lower, Amber);
    // A selected tab that is pressed has no outline (clNone), even while its hover fade runs.
    QTest::newRow("selected and pressed")
        << 0 << st(true, true, true, Idle, 120, 0) << look(selected.upper, selected.lower, clNone);
    QTest::newRow("selected and pressed while fading")
        << 0 << st(true, true, true, Hover, 60, 0) << look(selected.upper, selected.lower, clNone);
    // Pressing alone does not change a tab that is not selected; it keeps the hot look.
    QTest::newRow("pressed but not selected shows nothing") << 0 << st(false, true, true, Idle, 120, 0) << hot0;
}

void TestPagerModel::lookChoice()
{
    QFETCH(int, page);
    QFETCH(TabVisualState, state);
    QFETCH(TabLook, expected);
    const TabLook got = chooseTabLook(helpPages()[std::size_t(page)].tab, state);
    QCOMPARE(describe(got), describe(expected));
}

// The model functions under test need no application object.
QTEST_APPLESS_MAIN(TestPagerModel)
#include "tst_pager_model.moc"
