// What the window costs: building it, the first render of each page, the strip band's repaint on an
// animation tick, and a page switch by a press on another tab until the window is painted.
// Run: bench_window [-median 5] [-iterations N] [-callgrind]; headless unless QT_QPA_PLATFORM says otherwise.

#include "Accessibility.h"
#include "FontIsolation.h"
#include "PageDescription.h"
#include "PagerGeometry.h"
#include "Resources.h"
#include "TAdvOfficePager.h"
#include "TdxSmartImage.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace zh::pager;

namespace {

QPoint tabCentre(int k)
{
    return QPoint(tabLeft(k) + TabSettings::Width / 2, 15);
}

// Counts the paints a widget receives, to tell that a switch really reached the screen.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Runs `sample` (which returns nanoseconds) a number of times and reports the median.
template <class Sample> void reportMedian(int runs, Sample sample)
{
    std::vector<qint64> ns;
    for (int i = 0; i < runs; ++i)
        ns.push_back(sample());
    std::nth_element(ns.begin(), ns.begin() + runs / 2, ns.end());
    QTest::setBenchmarkResult(qreal(ns[std::size_t(runs / 2)]), QTest::WalltimeNanoseconds);
}

} // namespace

class BenchWindow : public QObject
{
    Q_OBJECT

private slots:
    void buildWindow();
    void decodeFrame_data();
    void decodeFrame();
    void registerFonts();
    void firstRender_data();
    void firstRender();
    void stripTick();
    void pageSwitch();
};

// Pages and labels built, the frame's decoding started on a worker thread; no caption is shaped yet (that waits for a
// block's page to be shown). Only the building is timed: closing the window waits for the decode, which the building
// does not.
void BenchWindow::buildWindow()
{
    reportMedian(15, [] {
        QElapsedTimer clock;
        clock.start();
        auto form = std::make_unique<TForm1>();
        const qint64 ns = clock.nsecsElapsed();
        form.reset();
        return ns;
    });
}

void BenchWindow::decodeFrame_data()
{
    QTest::addColumn<qreal>("scale");
    for (qreal scale : {1.0, 1.25, 1.5, 2.0})
        QTest::addRow("ratio %g", scale) << scale;
}

// The frame picture made ready for a screen of this density, as the first paint of a page does it.
void BenchWindow::decodeFrame()
{
    QFETCH(qreal, scale);
    QBENCHMARK
    {
        const TdxSmartImage frame(Resources::framePicture);
        if (frame.at(scale).pieces.empty())
            qFatal("the frame was not decoded");
    }
}

// The embedded faces as start-up adds them; each round takes them out again.
void BenchWindow::registerFonts()
{
    const char* files[] = {"HelpSans-Bold", "HelpUI-Regular", "HelpUI-Bold", "HelpArabic-Regular", "HelpArabic-Bold"};
    QBENCHMARK
    {
        std::vector<int> ids;
        for (const char* file : files)
            ids.push_back(QFontDatabase::addApplicationFontFromData(
                QResource(QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file))).uncompressedData()));
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
    }
}

void BenchWindow::firstRender_data()
{
    QTest::addColumn<int>("page");
    for (int k = 0; k < HelpTabCount; ++k)
        QTest::addRow("page %d", k + 1) << k;
}

// A new window, page k selected by a press, rendered whole into an image; only the render is timed, the shaping of the
// page's text included (the window was never shown). Glyphs already drawn by an earlier window stay cached, as they
// would in one process.
void BenchWindow::firstRender()
{
    QFETCH(int, page);
    reportMedian(15, [page] {
        TForm1 form;
        if (page > 0) {
            QTest::mousePress(form.AdvOfficePager1, Qt::LeftButton, {}, tabCentre(page));
            QTest::mouseRelease(form.AdvOfficePager1, Qt::LeftButton, {}, tabCentre(page));
            QCoreApplication::sendPostedEvents();
        }
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer clock;
        clock.start();
        form.render(&image);
        const qint64 ns = clock.nsecsElapsed();
        if (form.AdvOfficePager1->activePageIndex() != page)
            qFatal("page %d is not shown", page);
        return ns;
    });
}

// One tick of a fade-in on a shown window: the strip band repainted and put on the screen.
void BenchWindow::stripTick()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TAdvOfficePager* pager = form.AdvOfficePager1;
    // The hot tab's upper half is elliptical while it fades in, the costliest fill. The pointer comes from
    // the page, since Qt Test runs this function more than once and a move to where it is counts for nothing.
    QTest::mouseMove(form.windowHandle(), QPoint(300, 400));
    QTest::mouseMove(form.windowHandle(), tabCentre(2));
    QTest::qWait(2 * TickInterval + 10);
    QVERIFY(pager->stripState().animation(2).hoverLevel > 0);
    const QRect band = stripBand(pager->width());
    QBENCHMARK
    {
        pager->repaint(band);
    }
}

// A press on another tab until the window is painted, round the four tabs.
void BenchWindow::pageSwitch()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TAdvOfficePager* pager = form.AdvOfficePager1;
    PaintCounter counter;
    for (int k = 0; k < pager->pageCount(); ++k)
        pager->page(k)->installEventFilter(&counter);
    int tab = 0;
    QBENCHMARK
    {
        tab = (tab + 1) % pager->pageCount();
        const int before = counter.paints;
        // As the platform delivers them; each ends by processing what they posted, the repaint included.
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, tabCentre(tab));
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, tabCentre(tab));
        if (pager->activePageIndex() != tab || counter.paints == before)
            qFatal("the switch to tab %d was not painted", tab);
    }
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::isolateFonts();
    QApplication app(argc, argv);
    Resources::registerFonts();
    installAccessibility();
    BenchWindow bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_window.moc"
