// Pixel probes of the strip and page-surface painting, rendered into images.
// Probes keep clear of anti-aliased edges; gradients get a little slack.

#include "StripScript.h"

#include "Blend.h"
#include "DesignedColours.h"
#include "PagerPainting.h"

#include "PageDescription.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zh::pager;
using namespace zh::pager::test;

namespace {

// Renders the tab strip and the page surface into off-screen images and checks chosen pixels
// against expected colours. renderStrip resolves each tab of a TabStripState through
// resolveStripTab, using the help pages' tab appearances, and hands the tabs to paintStrip.
// renderPage calls paintPageSurface with an optional join to a tab. Both renderers fill the image
// with magenta first, so any pixel the painters skip shows as a wrong colour. For states other
// than the opening one, runScript drives the strip before rendering. The helpers mix, near and
// towards turn expected colours into tolerant comparisons.
const TColor Bevel = designed("bevel");
const TColor Strip = designed("strip");
constexpr TColor Face = rgb(240, 240, 240); // clBtnFace as resolved here

// Right-to-left captions, one per help tab. captionsSitInTheirBox uses all four, and elide uses
// the first two.
const QStringList HelpCaptions{QStringLiteral(u"البحث"), QStringLiteral(u"إرسال الملف لصديق"), QStringLiteral(u"النسخ"),
    QStringLiteral(u"اتصل بنا")};

// The painter draws captions in whatever font it is given; the window's own face is the window tests' concern.
QFont captionFont()
{
    QFont font;
    // Only the pixel size is taken from the first help page's tab appearance. Every other font
    // property stays at QFont's default.
    font.setPixelSize(helpPages()[0].tab.Font.pixelSize);
    return font;
}

// Renders a 531×30 strip for state s. With an empty captions list, captions.value(k) yields an
// empty string, so no tab gets text.
QImage renderStrip(const TabStripState& s, const QStringList& captions = {})
{
    QImage img(531, 30, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks any pixel that paintStrip leaves unpainted.
    img.fill(Qt::magenta);
    std::vector<StripTab> tabs;
    for (int k = 0; k < s.tabCount(); ++k)
        tabs.push_back(resolveStripTab(s, k, helpPages()[std::size_t(k)].tab, captions.value(k), captionFont()));
    QPainter p(&img);
    paintStrip(p, img.rect(), tabs);
    return img;
}

QImage renderPage(const PageAppearance& a, std::optional<PageJoin> join)
{
    // The probes below take columns 0 and 528 and rows 0 and 700 as this 529×701 surface's outer
    // edges.
    QImage img(529, 701, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::magenta);
    QPainter p(&img);
    paintPageSurface(p, img.size(), a, join);
    return img;
}

// Linear interpolation on each channel, with rounding. For example, mix(Face, clWhite, 5.0 / 11)
// gives 240 + 15 × 5/11 ≈ 246.8, which becomes (247, 247, 247). A t of 0 returns from, and a t of
// 1 returns to.
TColor mix(TColor from, TColor to, double t)
{
    const Rgb a = resolve(from), b = resolve(to);
    auto ch = [t](int x, int y) { return std::uint8_t(std::lround(x + (y - x) * t)); };
    return rgb(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b));
}

QString name(TColor c)
{
    const Rgb v = resolve(c);
    return QStringLiteral("(%1, %2, %3)").arg(v.r).arg(v.g).arg(v.b);
}

// Compares red, green and blue only; alpha is ignored.
bool near(QRgb px, TColor want, int tolerance)
{
    const Rgb w = resolve(want);
    return std::abs(qRed(px) - w.r) <= tolerance && std::abs(qGreen(px) - w.g) <= tolerance
        && std::abs(qBlue(px) - w.b) <= tolerance;
}

// A partly covered pixel of a line in `line` over `base`: every channel that
// differs notably has moved a fair part of the way towards the line, not past it.
bool towards(QRgb px, TColor base, TColor line)
{
    const Rgb b = resolve(base), l = resolve(line);
    const int got[3] = {qRed(px), qGreen(px), qBlue(px)};
    const int from[3] = {b.r, b.g, b.b}, to[3] = {l.r, l.g, l.b};
    // Example: a base channel of 100, a line of 200 and a pixel of 150 give t = 0.5, which passes.
    // A pixel of 110 gives 0.1 and fails as too faint. A pixel of 210 gives 1.1 and fails as
    // overshooting.
    for (int i = 0; i < 3; ++i) {
        const int span = to[i] - from[i];
        // Channels where base and line lie within 19 of each other carry too little contrast to
        // judge.
        if (std::abs(span) < 20)
            continue;
        const double t = double(got[i] - from[i]) / span;
        if (t < 0.15 || t > 1.0)
            return false;
    }
    return true;
}

// Checks one pixel with near. On failure it reports the position, the colour found, the colour
// wanted and the tolerance.
#define EXPECT_PIXEL(img, pt, want, tol)                                                                               \
    QVERIFY2(near((img).pixel(pt), want, tol),                                                                         \
        qPrintable(QStringLiteral("(%1, %2) is %3, expected %4 ±%5")                                                   \
                       .arg((pt).x())                                                                                  \
                       .arg((pt).y())                                                                                  \
                       .arg(name(rgb(qRed((img).pixel(pt)), qGreen((img).pixel(pt)), qBlue((img).pixel(pt)))))         \
                       .arg(name(want))                                                                                \
                       .arg(tol)))

} // namespace

class TestPagerPainting : public QObject
{
    Q_OBJECT

private slots:
    void openingStrip_data();
    void openingStrip();
    void outlineShowsAboveTheTopEdge_data();
    void outlineShowsAboveTheTopEdge();
    void fadingInTab();
    void hoveredTab_data();
    void hoveredTab();
    void selectedOutline_data();
    void selectedOutline();
    void captionsSitInTheirBox();
    void elide_data();
    void elide();
    void pageSurface_data();
    void pageSurface();
    void pageBorder_data();
    void pageBorder();
    void joiningLine_data();
    void joiningLine();
};

void TestPagerPainting::openingStrip_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<int>("tolerance");

    auto row = [](const char* name, QPoint at, TColor c, int tol) { QTest::newRow(name) << at << c << tol; };
    // First tab, selected: flat.
    row("1st, top", {67, 5}, Cream, 0);
    row("1st, upper left", {20, 10}, Cream, 0);
    row("1st, lower", {67, 20}, Cream, 0);
    row("1st, last visible row", {110, 25}, Cream, 0);
    // Second and third: button face to white on top, white below.
    const double rowNine = 5.0 / 11;
    row("2nd, top row", {196, 4}, Face, 2);
    row("2nd, upper middle", {160, 9}, mix(Face, clWhite, rowNine), 2);
    row("2nd, upper bottom", {230, 14}, mix(Face, clWhite, 10.0 / 11), 2);
    row("2nd, lower", {196, 16}, clWhite, 1);
    row("2nd, last visible row", {196, 25}, clWhite, 1);
    row("3rd, top row", {325, 4}, Face, 2);
    row("3rd, upper middle", {300, 9}, mix(Face, clWhite, rowNine), 2);
    row("3rd, lower", {325, 22}, clWhite, 1);
    // Fourth: the cream to white.
    row("4th, top row", {454, 4}, Cream, 2);
    row("4th, upper middle", {420, 9}, mix(Cream, clWhite, rowNine), 2);
    row("4th, lower", {454, 20}, clWhite, 1);
    // The strip around them.
    row("left margin", {2, 10}, Strip, 0);
    row("above the tabs", {67, 1}, Strip, 0);
    row("top-left corner", {0, 0}, Strip, 0);
    row("beside a left slope", {7, 8}, Strip, 0);
    row("beside a right slope", {128, 8}, Strip, 0);
    row("gap", {131, 12}, Strip, 0);
    row("gap, low", {261, 24}, Strip, 0);
    row("right of the last tab", {520, 10}, Strip, 0);
    row("bottom-right of the band", {530, 25}, Strip, 0);
    // Row 3 over an unselected, unhovered tab shows only the strip. The selected first tab is
    // different: its outline reaches above the top edge.
    row("above a tab without outline", {196, 3}, Strip, 0);
}

void TestPagerPainting::openingStrip()
{
    QFETCH(QPoint, at);
    QFETCH(TColor, colour);
    QFETCH(int, tolerance);
    // Static, so the opening strip is rendered once and shared by every data row.
    static const QImage img = renderStrip(TabStripState(HelpTabCount, PagerSize.width()));
    EXPECT_PIXEL(img, at, colour, tolerance);
}

void TestPagerPainting::outlineShowsAboveTheTopEdge_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("tab");
    QTest::addColumn<TColor>("outline");
    // An empty script leaves the opening state with tab 0 selected. Hovering the selected tab
    // switches its outline to Amber.
    QTest::newRow("selected tab on opening") << "" << 0 << Cream;
    QTest::newRow("hovered tab") << "move 196,15; settle" << 1 << Cream;
    QTest::newRow("selected tab hovered") << "move 67,15; settle" << 0 << Amber;
}

void TestPagerPainting::outlineShowsAboveTheTopEdge()
{
    QFETCH(QString, script);
    QFETCH(int, tab);
    QFETCH(TColor, outline);
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, script);
    const QImage img = renderStrip(s);
    // Row 3, 40 px into the tab, lies where the outline's anti-aliased top only partly covers the
    // strip. So towards checks the direction of the change rather than an exact colour.
    const QPoint above(tabLeft(tab) + 40, 3);
    QVERIFY2(towards(img.pixel(above), Strip, outline),
        qPrintable(name(rgb(qRed(img.pixel(above)), qGreen(img.pixel(above)), qBlue(img.pixel(above))))));
}

void TestPagerPainting::fadingInTab()
{
    // Second tab two ticks into its first fade-in: 40 % of the way from normal to hot.
    TabStripState s(HelpTabCount, PagerSize.width());
    // Two ticks take hoverLevel to 40, matching the 20-per-tick fade traced in the state tests.
    runScript(s, QStringLiteral("move 196,15; tick 1; tick 1"));
    const QImage img = renderStrip(s);
    const int L = tabLeft(1);
    const TColor rim = rgb(246, 246, 236), centre = rgb(255, 255, 245), lowerTo = rgb(243, 237, 218);
    // Upper half: elliptical, its to-colour at the top middle, its from-colour at and beyond the rim.
    EXPECT_PIXEL(img, QPoint(L + 62, 5), centre, 2);
    EXPECT_PIXEL(img, QPoint(L + 15, 14), rim, 1);
    EXPECT_PIXEL(img, QPoint(L + 110, 14), rim, 1);
    // Lower half: vertical.
    EXPECT_PIXEL(img, QPoint(L + 62, 15), centre, 2);
    // Row 25 is 10 rows below the lower half's start at row 15, on a 12-row span, hence 10/12.
    EXPECT_PIXEL(img, QPoint(L + 62, 25), mix(centre, lowerTo, 10.0 / 12), 2);
}

void TestPagerPainting::hoveredTab_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("tab");
    QTest::addColumn<TColor>("lowerFrom");
    QTest::newRow("first tab, another one selected")
        << "move 196,15; press L 196,15; settle; move 67,15; settle" << 0 << Sage;
    QTest::newRow("second tab") << "move 196,15; settle" << 1 << Cream;
    QTest::newRow("fourth tab, second time") << "move 454,15; settle; leave; settle; move 454,15; settle" << 3 << Cream;
}

void TestPagerPainting::hoveredTab()
{
    QFETCH(QString, script);
    QFETCH(int, tab);
    QFETCH(TColor, lowerFrom);
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, script);
    // Guards the premise that the probed tab is hot and not selected, so the hover look is drawn
    // rather than the selected one.
    QCOMPARE(s.hot(), tab);
    QVERIFY(s.selected() != tab);
    const QImage img = renderStrip(s);
    const int L = tabLeft(tab);

    // The upper half is flat Cream at each of these points. The lower half runs from lowerFrom at
    // row 15 towards Sand, reaching 5/12 at row 20 and 10/12 at row 25.
    EXPECT_PIXEL(img, QPoint(L + 62, 6), Cream, 1);
    EXPECT_PIXEL(img, QPoint(L + 20, 12), Cream, 1);
    EXPECT_PIXEL(img, QPoint(L + 100, 10), Cream, 1);
    EXPECT_PIXEL(img, QPoint(L + 62, 15), lowerFrom, 2);
    EXPECT_PIXEL(img, QPoint(L + 30, 20), mix(lowerFrom, Sand, 5.0 / 12), 2);
    EXPECT_PIXEL(img, QPoint(L + 62, 25), mix(lowerFrom, Sand, 10.0 / 12), 2);
    EXPECT_PIXEL(img, QPoint(L + 62, 4), Cream, 1); // the outline over the top row
}

void TestPagerPainting::selectedOutline_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<TColor>("top"); // tab middle, row 4
    QTest::addColumn<TColor>("above"); // row 3
    // Each tick 0 adds 20 to the hover level, so one tick expects the blend at 20 and three ticks
    // at 60. A clNone in above skips the row-3 check.
    QTest::newRow("fading in, 20 %") << "move 67,15; tick 0" << blend(Amber, Cream, 20) << TColor(clNone);
    QTest::newRow("fading in, 60 %") << "move 67,15; tick 0; tick 0; tick 0" << blend(Amber, Cream, 60)
                                     << TColor(clNone);
    QTest::newRow("hovered") << "move 67,15; settle" << Amber << TColor(clNone);
    // While pressed, the outline is Cream and row 3 shows plain strip.
    QTest::newRow("pressed") << "move 67,15; settle; press L 67,15" << Cream << Strip;
    QTest::newRow("released") << "move 67,15; settle; press L 67,15; release" << Amber << TColor(clNone);
}

void TestPagerPainting::selectedOutline()
{
    QFETCH(QString, script);
    QFETCH(TColor, top);
    QFETCH(TColor, above);
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, script);
    const QImage img = renderStrip(s);
    EXPECT_PIXEL(img, QPoint(67, 4), top, 2);
    EXPECT_PIXEL(img, QPoint(20, 12), Cream, 0);
    if (above != clNone)
        EXPECT_PIXEL(img, QPoint(67, 3), above, 0);
}

void TestPagerPainting::captionsSitInTheirBox()
{
    const QImage img = renderStrip(TabStripState(HelpTabCount, PagerSize.width()), HelpCaptions);
    const QImage bare = renderStrip(TabStripState(HelpTabCount, PagerSize.width()));
    // Compares a captioned render against a bare one of the same state, so only the text's pixels
    // differ.
    for (int k = 0; k < 4; ++k) {
        // Ink: pixels the caption changed.
        QRect ink;
        // 765 is the largest possible channel sum, so any changed pixel lowers it.
        int darkest = 255 * 3;
        for (int y = 0; y < 26; ++y) {
            // Scanning two columns past each tab's edges catches ink that spills out of the tab,
            // which the captionBox check then rejects.
            for (int x = tabLeft(k) - 2; x < tabRight(k) + 2; ++x) {
                const QRgb a = img.pixel(x, y), b = bare.pixel(x, y);
                if (a == b)
                    continue;
                ink |= QRect(x, y, 1, 1);
                darkest = std::min(darkest, qRed(a) + qGreen(a) + qBlue(a));
            }
        }
        QVERIFY2(!ink.isEmpty(), qPrintable(HelpCaptions.at(k)));
        QVERIFY2(captionBox(k).contains(ink), qPrintable(HelpCaptions.at(k)));
        const QPointF centre = QRectF(ink).center();
        // The expected ink centre is 5.5 px right of the tab's middle and at row 17.5, each with 3
        // px of slack.
        const double tabMiddle = tabLeft(k) + TabSettings::Width / 2.0;
        QVERIFY2(centre.x() >= tabMiddle + 5.5 - 3 && centre.x() <= tabMiddle + 5.5 + 3,
            qPrintable(QStringLiteral("tab %1: ink centre %2").arg(k).arg(centre.x())));
        QVERIFY2(centre.y() >= 15 + 2.5 - 3 && centre.y() <= 15 + 2.5 + 3,
            qPrintable(QStringLiteral("tab %1: ink centre row %2").arg(k).arg(centre.y())));
        // A channel sum below 350 means at least one changed pixel is dark enough to read as text.
        QVERIFY2(darkest < 350, qPrintable(QStringLiteral("tab %1: caption too faint").arg(k)));
    }
}

void TestPagerPainting::elide_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("boxOverText"); // box width minus the caption's own width
    QTest::addColumn<bool>("shortened");
    // boxOverText is added to the caption's measured width. Because the 0.0 row expects
    // shortening, a caption is kept only when it is strictly narrower than the box.
    QTest::newRow("room to spare") << HelpCaptions[0] << 20.0 << false;
    QTest::newRow("a hair narrower than the box") << HelpCaptions[1] << 0.5 << false;
    QTest::newRow("exactly as wide as the box") << HelpCaptions[1] << 0.0 << true;
    QTest::newRow("a little too wide") << HelpCaptions[1] << -3.0 << true;
    QTest::newRow("far too wide") << HelpCaptions[1] << -50.0 << true;
    QTest::newRow("latin, too wide") << QStringLiteral("Sending the file to a friend") << -40.0 << true;
}

void TestPagerPainting::elide()
{
    QFETCH(QString, caption);
    QFETCH(qreal, boxOverText);
    QFETCH(bool, shortened);
    const QFontMetricsF fm(captionFont());
    // Builds the box relative to the measured text, so the test holds whatever width the font
    // gives the caption.
    const qreal box = fm.horizontalAdvance(caption) + boxOverText;
    const QString got = elideCaption(caption, fm, box);
    if (!shortened) {
        QCOMPARE(got, caption);
        return;
    }
    // A shortened result must be a strict prefix followed by three dots, narrower than the box,
    // and the longest prefix that fits.
    QVERIFY(got.endsWith(QLatin1String("...")));
    const QString rest = got.chopped(3);
    QVERIFY(caption.startsWith(rest));
    QVERIFY(rest.size() < caption.size());
    QVERIFY2(fm.horizontalAdvance(got) < box, qPrintable(got));
    // The longest such rest: one more character would not fit.
    const QString longer = caption.left(rest.size() + 1) + QLatin1String("...");
    QVERIFY2(fm.horizontalAdvance(longer) >= box, qPrintable(longer));
}

void TestPagerPainting::pageSurface_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<TColor>("colour");
    auto row = [](const char* name, QPoint at, TColor c) { QTest::newRow(name) << at << c; };
    // With the border equal to the fill, the outermost columns and rows read Cream. Row 0 is left
    // to joiningLine.
    row("inside", {100, 100}, Cream);
    row("inside, lower half", {264, 600}, Cream);
    row("visible bottom band", {264, 695}, Cream);
    row("next to the left bevel", {2, 300}, Cream);
    row("left edge", {0, 300}, Cream);
    row("right edge", {528, 300}, Cream);
    row("bottom edge", {264, 700}, Cream);
    // The bevel runs one pixel inside the left, right and bottom edges.
    row("bevel, column 1", {1, 100}, Bevel);
    row("bevel, column 1 low", {1, 695}, Bevel);
    row("bevel, column 527", {527, 300}, Bevel);
    row("bevel, column 527 low", {527, 695}, Bevel);
    row("bevel, row 699", {264, 699}, Bevel);
    row("bevel, row 699 left", {4, 699}, Bevel);
    row("bevel, row 699 right", {524, 699}, Bevel);
    // Points just outside the rounded corners are expected to show Strip, not the magenta fill.
    const QList<QPoint> corners{{0, 0}, {1, 0}, {0, 1}, {528, 0}, {527, 0}, {528, 1}, {0, 700}, {1, 700}, {0, 699},
        {528, 700}, {527, 700}, {528, 699}};
    for (const QPoint& c : corners)
        QTest::addRow("corner (%d, %d)", c.x(), c.y()) << c << Strip;
}

void TestPagerPainting::pageSurface()
{
    QFETCH(QPoint, at);
    QFETCH(TColor, colour);
    // Rendered once and shared by all rows, with tab 0's join.
    static const QImage img = renderPage(helpPages()[0].surface, pageJoin(0));
    EXPECT_PIXEL(img, at, colour, 0);
}

// The help pages' border has the fill's colour, so the edge is probed on a record whose border stands out.
void TestPagerPainting::pageBorder_data()
{
    QTest::addColumn<QPoint>("edge");
    QTest::addColumn<QPoint>("inward");
    QTest::newRow("top") << QPoint(264, 0) << QPoint(0, 1);
    QTest::newRow("left") << QPoint(0, 300) << QPoint(1, 0);
    QTest::newRow("right") << QPoint(528, 300) << QPoint(-1, 0);
    QTest::newRow("bottom") << QPoint(264, 700) << QPoint(0, -1);
    QTest::newRow("left, just below the corner") << QPoint(0, 4) << QPoint(1, 0);
    QTest::newRow("right, just above the corner") << QPoint(528, 696) << QPoint(-1, 0);
}

void TestPagerPainting::pageBorder()
{
    QFETCH(QPoint, edge);
    QFETCH(QPoint, inward);
    PageAppearance a = helpPages()[0].surface;
    a.BorderColor = rgb(0, 0, 255);
    // Static, so the image is rendered on the first row. The rows differ only in their probe
    // points.
    static const QImage img = renderPage(a, std::nullopt);
    EXPECT_PIXEL(img, edge, a.BorderColor, 0);
    // One pixel wide: the bevel, or on the top edge the fill, lies right inside it.
    const bool top = edge.y() == 0;
    // On the other edges the pixel inside must be blend(clWhite, BorderColor, 50), the bevel
    // colour for this border.
    EXPECT_PIXEL(img, edge + inward, top ? a.Color : blend(clWhite, a.BorderColor, 50), 0);
}

void TestPagerPainting::joiningLine_data()
{
    QTest::addColumn<int>("selectedTab"); // -1: page not selected
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("first tab") << 0 << 6 << 127;
    QTest::newRow("fourth tab") << 3 << 393 << 514;
    QTest::newRow("not the selected page") << -1 << 0 << -1;
}

void TestPagerPainting::joiningLine()
{
    QFETCH(int, selectedTab);
    QFETCH(int, from);
    QFETCH(int, to);
    // A border that differs from the page colour makes the line visible.
    PageAppearance a = helpPages()[0].surface;
    a.BorderColor = rgb(0, 0, 255);
    // A negative selectedTab passes no join. That row uses from 0 and to -1, so no column counts
    // as joined.
    const QImage img = renderPage(a, selectedTab < 0 ? std::nullopt : std::optional(pageJoin(selectedTab)));
    for (int x = 4; x < 525; ++x) { // clear of the rounded corners
        // The first tab joins columns 6 to 127 and the fourth tab 393 to 514. There the top edge
        // takes the page colour instead of the blue border.
        const bool joined = x >= from && x <= to;
        EXPECT_PIXEL(img, QPoint(x, 0), joined ? Cream : a.BorderColor, 0);
    }
}

QTEST_MAIN(TestPagerPainting)
#include "tst_pager_painting.moc"
