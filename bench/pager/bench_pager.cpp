// How long the paints that an animation tick and a page switch cost.
// Run with QT_QPA_PLATFORM=offscreen; pass -iterations N or -callgrind as usual.

#include "PagerPainting.h"

#include "PageDescription.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zh::pager;

class BenchPager : public QObject
{
    Q_OBJECT

private slots:
    void stripBandRepaint_data();
    void stripBandRepaint();
    void pageSurface();
};

void BenchPager::stripBandRepaint_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("at rest") << QString();
    // Mid fade-in: the hot tab's upper half is elliptical, the costliest fill.
    QTest::newRow("fading in") << QStringLiteral("move");
}

void BenchPager::stripBandRepaint()
{
    QFETCH(QString, script);
    TabStripState state(HelpTabCount, PagerSize.width());
    if (!script.isEmpty()) {
        state.pointerMoved(QPoint(tabLeft(1) + 62, 15));
        state.tick(1);
        state.tick(1);
    }
    const QStringList captions{QStringLiteral(u"البحث"), QStringLiteral(u"إرسال الملف لصديق"), QStringLiteral(u"النسخ"),
        QStringLiteral(u"اتصل بنا")};
    QFont font; // the system's face: the embedded ones are not registered here
    font.setPixelSize(helpPages()[0].tab.Font.pixelSize);
    std::vector<StripTab> tabs;
    for (int k = 0; k < state.tabCount(); ++k)
        tabs.push_back(resolveStripTab(state, k, helpPages()[std::size_t(k)].tab, captions.at(k), font));
    QImage band(stripBand(PagerSize.width()).size(), QImage::Format_ARGB32_Premultiplied);

    QBENCHMARK
    {
        QPainter p(&band);
        paintStrip(p, band.rect(), tabs);
    }
}

void BenchPager::pageSurface()
{
    const QRect page = pageRect(PagerSize);
    QImage img(page.size(), QImage::Format_ARGB32_Premultiplied);
    const PageAppearance& a = helpPages()[0].surface;
    QBENCHMARK
    {
        QPainter p(&img);
        paintPageSurface(p, img.size(), a, pageJoin(0));
    }
}

QTEST_MAIN(BenchPager)
#include "bench_pager.moc"
