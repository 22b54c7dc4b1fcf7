// The tab strip of the real window, driven by the pointer through the window system: fades on
// their timers, what each step repaints, presses, and what never changes the page.

#include "Design.h"
#include "HelpWindowFixture.h"
#include "TabPoints.h"
#include "TestMain.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <memory>

namespace {

bool near(QRgb c, int r, int g, int b, int tolerance = 3)
{
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance
        && std::abs(qBlue(c) - b) <= tolerance;
}

bool near(QRgb c, QRgb want, int tolerance = 3)
{
    return near(c, qRed(want), qGreen(want), qBlue(want), tolerance);
}

// The strip band: rows 0 to 25 across the window.
QRect stripBand()
{
    return QRect(0, 0, design::clientSize().width(), design::at("strip", "height").toInt());
}

// Collects the regions a widget paints.
class PaintLog : public QObject
{
public:
    QList<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
};

} // namespace

class TestTabStrip : public QObject, protected HelpWindowFixture
{
    Q_OBJECT

    const zh::pager::TabStripState& state() const { return pager()->stripState(); }
    QWindow* window() const { return form->windowHandle(); }
    void moveTo(QPoint pagerPos) { QTest::mouseMove(window(), pager()->mapTo(form.get(), pagerPos)); }
    QImage strip() const { return pager()->grab(stripBand()).toImage(); }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void hoverFadesInOnItsOwnTimerAndOut()
    {
        moveTo(tabCentre(1));
        QCOMPARE(state().hot(), 1);
        QCOMPARE(pager()->runningTimers(), 1);
        QTRY_COMPARE(state().animation(1).hoverLevel, 120);

        const QImage image = strip();
        const int mid = tabCentre(1).x();
        QVERIFY(near(image.pixel(mid, 8), design::colour("page"))); // upper half flat
        QVERIFY(near(image.pixel(mid, 15), design::colour("page"))); // lower half starts from it...
        // ...most of the way towards its end at the last row that shows.
        const QRgb from = design::colour("page"), to = design::colour("hotLowerTo");
        const auto along = [](int a, int b) { return a + (b - a) * 10 / 12; };
        const QRgb px = image.pixel(mid, 25);
        QVERIFY2(
            near(px, qRgb(along(qRed(from), qRed(to)), along(qGreen(from), qGreen(to)), along(qBlue(from), qBlue(to))),
                8),
            qPrintable(QStringLiteral("(%1, %2, %3)").arg(qRed(px)).arg(qGreen(px)).arg(qBlue(px))));

        // Onto the page: the pointer has left the pager, so the tab fades out and its timer ends.
        QTest::mouseMove(window(), kOverThePage);
        QCOMPARE(state().hot(), -1);
        QTRY_COMPARE(pager()->runningTimers(), 0);
        QCOMPARE(state().animation(1).hoverLevel, -20);
        QVERIFY(near(strip().pixel(mid, 8), 240, 240, 240, 6)); // back to its normal colours
    }

    void ticksRepaintTheStripBandOnly()
    {
        PaintLog pagerPaints, pagePaints;
        moveTo(tabCentre(2));
        QTest::qWait(0);
        pager()->installEventFilter(&pagerPaints);
        pager()->activePage()->installEventFilter(&pagePaints);
        QTRY_COMPARE(state().animation(2).hoverLevel, 120);
        QVERIFY(!pagerPaints.rects.isEmpty());
        for (const QRect& r : pagerPaints.rects)
            QVERIFY2(stripBand().contains(r),
                qPrintable(QStringLiteral("painted %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QVERIFY(pagePaints.rects.isEmpty());
    }

    // Swept across three tabs, each tab keeps a fade of its own on a timer of its own: the two left behind fade out
    // side by side while the last fades in, and each ends at rest; the tab never touched stays as it was. The moves
    // are sent straight to the pager, with no event loop between them, so no tick can end a fade before it is read.
    void sweepLeavesIndependentFadesThatAllEnd()
    {
        for (int k : {1, 2, 3}) {
            const QPoint at = tabCentre(k);
            QMouseEvent move(QEvent::MouseMove, at, pager()->mapToGlobal(at), Qt::NoButton, {}, {});
            QApplication::sendEvent(pager(), &move);
        }
        QCOMPARE(state().hot(), 3);
        QCOMPARE(pager()->runningTimers(), 3);
        QCOMPARE(state().animation(1).step, -zh::pager::LevelStep);
        QCOMPARE(state().animation(2).step, -zh::pager::LevelStep);
        QCOMPARE(state().animation(3).step, +zh::pager::LevelStep);

        moveTo(QPoint(525, 15)); // off the tabs, still in the strip
        QCOMPARE(state().hot(), -1);
        QTRY_COMPARE(pager()->runningTimers(), 0);
        for (int k : {1, 2, 3})
            QCOMPARE(state().animation(k).hoverLevel, zh::pager::HoverRest);
        QCOMPARE(state().animation(0).hoverLevel, 0);
        QCOMPARE(state().animation(0).mode, zh::pager::AnimationMode::Idle);
    }

    void pressSelectsAndSettles()
    {
        moveTo(tabCentre(3));
        QTest::mousePress(window(), Qt::LeftButton, {}, pager()->mapTo(form.get(), tabCentre(3)));
        QCOMPARE(pager()->activePageIndex(), 3);
        QVERIFY(pager()->page(3)->isVisible() && !pager()->page(0)->isVisible());
        QCOMPARE(state().animation(3).mode, zh::pager::AnimationMode::Press);
        QTRY_COMPARE(state().animation(3).mode, zh::pager::AnimationMode::Idle); // the press fade has ended
        QCOMPARE(pager()->runningTimers(), 0);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, kOverThePage);
        QCOMPARE(pager()->activePageIndex(), 3);
    }

    // Held down on the selected tab, the outline goes; it comes back on release. The outline is the only
    // amber thing on the tab's left slope: the fill is cream and the strip blue.
    void pressedSelectedTabLosesItsOutline()
    {
        auto slopeAmber = [this] {
            const QImage image = strip();
            int most = INT_MIN;
            for (int y = 8; y <= 22; ++y)
                for (int x = 4; x <= 16; ++x)
                    most = std::max(most, qRed(image.pixel(x, y)) - qBlue(image.pixel(x, y)));
            return most;
        };
        moveTo(tabCentre(0));
        QTRY_COMPARE(state().animation(0).hoverLevel, 120);
        QVERIFY(slopeAmber() > 60);

        QTest::mousePress(window(), Qt::LeftButton, {}, pager()->mapTo(form.get(), tabCentre(0)));
        QCOMPARE(state().pressed(), 0);
        QVERIFY(slopeAmber() < 40);

        QTest::mouseRelease(window(), Qt::LeftButton, {}, pager()->mapTo(form.get(), tabCentre(0)));
        QCOMPARE(state().pressed(), -1);
        QVERIFY(slopeAmber() > 60);
    }

    void keysAndWheelNeverChangeThePage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
        QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier);
        QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier);
        QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier);
    }
    void keysAndWheelNeverChangeThePage()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pager()->activePageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), nullptr);

        const QPoint at = pager()->mapTo(form.get(), tabCentre(1));
        QWheelEvent wheel(at, form->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(pager(), &wheel);
        QCOMPARE(pager()->activePageIndex(), 0);
    }
};

ZH_TEST_MAIN(TestTabStrip)
#include "test_tab_strip.moc"
