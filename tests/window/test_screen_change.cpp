// The window taken by its user to a screen of another density and back, as Windows reports it: the screen change
// first, then the native size the new density asks for. Two screens (two-screens.json): 100 % and 150 %.
// On the new screen the frame is drawn from the picture made for that density, the strip and the page keep their
// layout, and nothing is left of the old density once the window comes back.

#include "TAdvOfficePager.h"
#include "TestMain.h"
#include "Unit1.h"

#include <QBackingStore>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

constexpr QSize kClient(531, 729);
constexpr QRgb kStrip = qRgb(191, 219, 255);
constexpr QRgb kSelectedTab = qRgb(255, 254, 230);
constexpr QRgb kPanel = qRgb(254, 254, 225);

// Pixels of the ornament down the page's left side that differ from `picture` drawn with its corner at `corner`,
// at the best of the places a fractional position may round to.
int frameMismatch(const QImage& shown, const QImage& picture, qreal ratio, QPointF corner)
{
    const QRect band = QRect(QPointF(3 * ratio, 66 * ratio).toPoint(), QPointF(61 * ratio, 686 * ratio).toPoint());
    const QPoint nominal = (corner * ratio).toPoint();
    int best = band.width() * band.height();
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint at = nominal + QPoint(dx, dy);
            int wrong = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    wrong += shown.pixel(x, y) != picture.pixel(x - at.x(), y - at.y());
            best = std::min(best, wrong);
        }
    }
    return best;
}

QScreen* screenOfRatio(qreal ratio)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    return nullptr;
}

} // namespace

class TestScreenChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(screenOfRatio(1) && screenOfRatio(1.5), "two screens, at 100 % and 150 % (two-screens.json)");
    }

    void framePictureAndLayoutFollowTheScreen()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* window = form.windowHandle();
        QCOMPARE(window->screen(), screenOfRatio(1));
        checkDrawnAt(form, 1, QStringLiteral(":/pictures/frame.png"));

        moveTo(form, screenOfRatio(1.5));
        QCOMPARE(window->devicePixelRatio(), 1.5);
        QCOMPARE(form.size(), kClient);
        checkDrawnAt(form, 1.5, QStringLiteral(":/pictures/frame@1.5x.png"));

        // Another page, then back to the first screen: the small picture again, for every page.
        form.AdvOfficePager1->selectPage(2);
        moveTo(form, screenOfRatio(1));
        QCOMPARE(window->devicePixelRatio(), 1.0);
        QCOMPARE(form.size(), kClient);
        checkDrawnAt(form, 1, QStringLiteral(":/pictures/frame.png"));
    }

private:
    // What Windows does on WM_DPICHANGED, in Qt's order: the screen changes, then the window takes the native size
    // Qt asked for it to keep its size in layout pixels.
    static void moveTo(TForm1& form, QScreen* screen)
    {
        QWindow* window = form.windowHandle();
        QWindowSystemInterface::handleWindowScreenChanged<QWindowSystemInterface::SynchronousDelivery>(window, screen);
        window->setGeometry(QRect(screen->geometry().topLeft() + QPoint(100, 0), kClient));
        QTRY_COMPARE(form.size(), kClient);
        QTRY_COMPARE(form.grab().devicePixelRatio(), screen->devicePixelRatio());
    }

    // The window as painted for the screen (the backing store; the offscreen screen's own grab cuts a dense window
    // to its size in layout pixels): the strip and the selected page in their places, the frame from its own
    // picture.
    static void checkDrawnAt(TForm1& form, qreal ratio, const QString& picturePath)
    {
        const auto at = [ratio](qreal x, qreal y) { return QPointF(x * ratio, y * ratio).toPoint(); };
        const QSize device = (QSizeF(kClient) * ratio).toSize();
        QImage shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            (shown = form.backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32)).size() == device
                && shown.pixel(at(265, 26 + 350)) == kPanel,
            10000);
        const int selected = form.AdvOfficePager1->activePageIndex();
        const int tabLeft = 5 + 129 * selected;
        QCOMPARE(shown.pixel(at(0, 0)), kStrip);
        QCOMPARE(shown.pixel(at(530, 20)), kStrip);
        QCOMPARE(shown.pixel(at(tabLeft + 62, 10)), kSelectedTab);
        // The search page shows its frame one pixel further left than the others.
        const QPointF corner = selected == 0 ? QPointF(-7, -20) : QPointF(-6, -20);
        const QImage picture = QImage(picturePath).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frameMismatch(shown, picture, ratio, corner), 0);
    }
};

ZH_TEST_MAIN(TestScreenChange)
#include "test_screen_change.moc"
