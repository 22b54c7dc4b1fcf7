// The help window as a user sees it: its component tree, the pages' pixels, and tab presses.

#include "Accessibility.h"
#include "Resources.h"
#include "TAdvOfficePager.h"
#include "TImage.h"
#include "TLabel.h"
#include "TabPoints.h"
#include "TestMain.h"
#include "Unit1.h"

#include <QAccessible>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

constexpr QRgb kPageColor = qRgb(255, 254, 230);
constexpr QRgb kPanelColor = qRgb(254, 254, 225);

QImage renderPage(TAdvOfficePage* page)
{
    return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A block's glyphs alone on a transparent ground, in page coordinates.
QImage inkImage(TLabel* label)
{
    QImage image(QSize(529, 701), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label->render(&image, label->pos(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool isInk(const QImage& ink, int x, int y)
{
    return x >= 0 && y >= 0 && x < ink.width() && y < ink.height() && qAlpha(ink.pixel(x, y)) > 48;
}

QRect inkBounds(const QImage& ink)
{
    QRect bounds;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (isInk(ink, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    TAdvOfficePager* pager() const { return form->AdvOfficePager1; }
    template <class T> T* find(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no component %s", name);
        return found;
    }

private slots:
    void initTestCase() { installAccessibility(); }

    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void window()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral(u"المساعدة"));
        QCOMPARE(form->size(), QSize(531, 729));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->pos(), QPoint(797, 0));
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(pager()->geometry(), QRect(0, 0, 531, 729));
    }

    void componentTree()
    {
        const auto labels = form->findChildren<TLabel*>();
        const auto images = form->findChildren<TImage*>();
        const auto pages = form->findChildren<TAdvOfficePage*>();
        QCOMPARE(labels.size() + images.size() + pages.size() + 1, 22);

        const QStringList order[] = {
            {"Image10", "Label16", "Label17", "Label18", "Label5", "Label6", "Label7"},
            {"Image6", "Label1", "Label2", "Image7"},
            {"Image8", "Label3", "Label4"},
            {"Image9", "Label14", "Label15"},
        };
        const char* pageNames[] = {"AdvOfficePage6", "AdvOfficePage3", "AdvOfficePage4", "AdvOfficePage5"};
        QCOMPARE(pager()->pageCount(), 4);
        for (int k = 0; k < 4; ++k) {
            TAdvOfficePage* page = pager()->page(k);
            QCOMPARE(page->objectName(), QLatin1String(pageNames[k]));
            QCOMPARE(page->geometry(), QRect(1, 26, 529, 701));
            QStringList children;
            for (QObject* child : page->children())
                children << child->objectName();
            QCOMPARE(children, order[k]); // creation order is painting order
        }
    }

    // Text is shaped for the page shown first before the window appears, for the other pages only after its first
    // frame; a block asked for its box before then sizes itself to the same box.
    void otherPagesShapedAfterTheFirstFrame()
    {
        TForm1 fresh;
        const auto labels = fresh.findChildren<TLabel*>();
        for (const TLabel* label : labels)
            QVERIFY2(!label->isLaidOut(), qPrintable(label->objectName()));

        fresh.show();
        TAdvOfficePage* shown = fresh.AdvOfficePager1->page(0);
        for (const TLabel* label : labels)
            QCOMPARE(label->isLaidOut(), label->parentWidget() == shown);

        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        for (const TLabel* label : labels)
            QTRY_VERIFY2(label->isLaidOut(), qPrintable(label->objectName()));
        for (const TLabel* label : labels) {
            const TLabel* same = form->findChild<TLabel*>(label->objectName());
            QCOMPARE(label->boundsRect(), same->boundsRect());
            QCOMPARE(label->geometry(), same->geometry());
        }

        TForm1 unshown;
        TLabel* asked = unshown.findChild<TLabel*>(QStringLiteral("Label4"));
        QCOMPARE(asked->boundsRect(), find<TLabel>("Label4")->boundsRect());
        QCOMPARE(asked->geometry(), find<TLabel>("Label4")->geometry());
    }

    // A window drawn without ever being shown draws its text where a shown one does: on the page shown first, on a
    // page selected meanwhile, and on a page drawn while not selected.
    void drawnWithoutShowing()
    {
        TForm1 drawn, laidOut;
        for (const TLabel* label : laidOut.findChildren<TLabel*>())
            label->layOut();
        const auto image = [](QWidget* widget) { return widget->grab().toImage(); };
        QCOMPARE(image(drawn.AdvOfficePager1->page(3)), image(laidOut.AdvOfficePager1->page(3)));
        QCOMPARE(image(&drawn), image(&laidOut));
        drawn.AdvOfficePager1->selectPage(2);
        laidOut.AdvOfficePager1->selectPage(2);
        QCOMPARE(image(&drawn), image(&laidOut));
    }

    void framePictureSharedAndPlaced()
    {
        const auto images = form->findChildren<TImage*>();
        const TdxSmartImage* frame = &find<TImage>("Image6")->picture();
        for (const char* name : {"Image10", "Image6", "Image8", "Image9"}) {
            TImage* image = find<TImage>(name);
            QCOMPARE(&image->picture(), frame);
            QCOMPARE(image->size(), QSize(537, 734));
            QCOMPARE(image->pos(), QPoint(name == QLatin1String("Image10") ? -8 : -7, -46));
        }
        QCOMPARE(frame->size(), QSize(540, 778));
        QCOMPARE(find<TImage>("Image7")->picture().size(), QSize(396, 232));
    }

    void pagePixels_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("panelLeft");
        for (int k = 0; k < 4; ++k)
            QTest::addRow("tab %d", k + 1) << k << (k == 0 ? 69 : 70);
    }
    void pagePixels()
    {
        QFETCH(int, page);
        QFETCH(int, panelLeft);
        const QImage image = renderPage(pager()->page(page));
        QCOMPARE(image.size(), QSize(529, 701));
        // The panel's edges land where the frame picture's offset puts them.
        for (int y : {30, 200, 655}) {
            QCOMPARE(image.pixel(panelLeft, y), kPanelColor);
            QCOMPARE(image.pixel(panelLeft + 383, y), kPanelColor);
            QVERIFY(image.pixel(panelLeft - 1, y) != kPanelColor);
            QVERIFY(image.pixel(panelLeft + 384, y) != kPanelColor);
        }
        for (int x : {100, 300, 450}) {
            QCOMPARE(image.pixel(x, 29), kPanelColor);
            QCOMPARE(image.pixel(x, 658), kPanelColor);
            QVERIFY(image.pixel(x, 28) != kPanelColor);
            QVERIFY(image.pixel(x, 659) != kPanelColor);
        }
        // The outer band of the frame shows, not the page colour.
        QVERIFY(image.pixel(20, 300) != kPageColor && image.pixel(20, 300) != kPanelColor);
        // Below the picture, the page surface.
        for (int y = 688; y <= 698; ++y)
            for (int x = 3; x <= 525; x += 7)
                QCOMPARE(image.pixel(x, y), kPageColor);
    }

    void blocksSizedToTheirText()
    {
        struct Block
        {
            const char* name;
            QRect stored;
            bool rtl;
            int lines;
        };
        const Block blocks[] = {
            {"Label16", {105, 424, 128, 22}, true, 1},
            {"Label17", {293, 499, 23, 22}, true, 1},
            {"Label18", {62, 33, 388, 486}, true, 27},
            {"Label5", {409, 524, 41, 19}, false, 1},
            {"Label6", {85, 540, 343, 54}, true, 3},
            {"Label7", {72, 597, 381, 54}, false, 3},
            {"Label1", {115, 98, 334, 180}, true, 10},
            {"Label2", {360, 64, 89, 24}, true, 1},
            {"Label3", {373, 64, 74, 24}, true, 1},
            {"Label4", {82, 98, 366, 360}, true, 20},
            {"Label14", {127, 122, 294, 66}, true, 3},
            {"Label15", {191, 208, 176, 19}, true, 1},
        };
        qreal sum = 0, worst = 0;
        int measured = 0;
        qInfo("%-8s %6s %8s %7s", "block", "given", "natural", "dev");
        for (const Block& b : blocks) {
            TLabel* label = find<TLabel>(b.name);
            const QRect box = label->boundsRect();
            QCOMPARE(label->lineCount(), b.lines);
            QCOMPARE(box.height(), b.stored.height()); // fixed line heights, whatever the face
            QCOMPARE(box.y(), b.stored.y());
            if (b.rtl)
                QCOMPARE(box.x() + box.width(), b.stored.x() + b.stored.width());
            else
                QCOMPARE(box.x(), b.stored.x());
            // The glyphs stand inside the box across, and stand out of it at most by the face's
            // accents above and tails below, drawn in full.
            const QRect ink = inkBounds(inkImage(label));
            QVERIFY2(ink.left() >= box.left() && ink.right() <= box.right(), b.name);
            QVERIFY2(ink.top() >= box.top() - 2 && ink.bottom() <= box.bottom() + 4, b.name);
            QVERIFY2(ink.top() > label->y() && ink.bottom() < label->geometry().bottom(), b.name);

            if (QLatin1String(b.name) == QLatin1String("Label15"))
                continue; // its text is a build setting
            const qreal dev = 100.0 * (box.width() - b.stored.width()) / b.stored.width();
            qInfo("%-8s %6d %8d %+6.1f%%", b.name, b.stored.width(), box.width(), dev);
            sum += std::abs(dev);
            worst = std::max(worst, std::abs(dev));
            ++measured;
        }
        // The stand-in faces must set the text about as wide as the layout was made for.
        qInfo("mean |dev| %.2f%%, worst %.2f%%", sum / measured, worst);
        QVERIFY(sum / measured <= 5.0);
        QVERIFY(worst <= 10.0);
    }

    // The two insets stand in gaps left for them in the body text, touching none of it.
    void insetsStandClearOfTheBody_data()
    {
        QTest::addColumn<QString>("inset");
        QTest::addColumn<int>("bodyLine");
        QTest::newRow("Label16 left of line 23") << "Label16" << 23;
        QTest::newRow("Label17 inside line 27's spaces") << "Label17" << 27;
    }
    void insetsStandClearOfTheBody()
    {
        QFETCH(QString, inset);
        QFETCH(int, bodyLine);
        TLabel* body = find<TLabel>("Label18");
        TLabel* label = form->findChild<TLabel*>(inset);
        const QImage bodyInk = inkImage(body);
        const QImage insetInk = inkImage(label);

        int insetLeft = INT_MAX, insetRight = INT_MIN;
        for (int y = 0; y < insetInk.height(); ++y)
            for (int x = 0; x < insetInk.width(); ++x) {
                if (!isInk(insetInk, x, y))
                    continue;
                insetLeft = std::min(insetLeft, x);
                insetRight = std::max(insetRight, x);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        QVERIFY2(!isInk(bodyInk, x + dx, y + dy),
                            qPrintable(
                                QStringLiteral("%1 touches the body at %2,%3").arg(inset).arg(x + dx).arg(y + dy)));
            }
        QVERIFY(insetLeft < insetRight);

        // The body line's own rows, less a little for neighbours' ascenders and descenders.
        const int top = body->boundsRect().top() + (bodyLine - 1) * 18 + 3;
        const int bottom = body->boundsRect().top() + bodyLine * 18 - 3;
        auto columnHasInk = [&](int x) {
            for (int y = top; y < bottom; ++y)
                if (isInk(bodyInk, x, y))
                    return true;
            return false;
        };
        for (int x = insetLeft; x <= insetRight; ++x)
            QVERIFY2(!columnHasInk(x), qPrintable(QStringLiteral("line %1 has ink at %2").arg(bodyLine).arg(x)));
        // And the line's text lies on both sides (line 27) or right of it (line 23).
        bool inkRight = false, inkLeft = false;
        for (int x = insetRight + 1; x < bodyInk.width() && !inkRight; ++x)
            inkRight = columnHasInk(x);
        for (int x = 0; x < insetLeft && !inkLeft; ++x)
            inkLeft = columnHasInk(x);
        QVERIFY(inkRight);
        QCOMPARE(inkLeft, bodyLine == 27);
    }

    void screenReadersSeeWhatThePageShows()
    {
        TLabel* label = find<TLabel>("Label18");
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(label);
        QVERIFY(text);
        QCOMPARE(text->role(), QAccessible::StaticText);
        const QString name = text->text(QAccessible::Name);
        QCOMPARE(name.count(QChar(u'\n')), 26);
        QVERIFY(!name.contains(QChar(u'\r')));
        QVERIFY(text->textInterface());
        QCOMPARE(text->textInterface()->text(0, text->textInterface()->characterCount()), name);
        QCOMPARE(text->rect(),
            QRect(label->parentWidget()->mapToGlobal(label->boundsRect().topLeft()), label->boundsRect().size()));
        QVERIFY(!text->state().focusable);

        QTest::mouseClick(pager(), Qt::LeftButton, {}, tabCentre(2));
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(pager());
        QCOMPARE(tabs->childCount(), 4);
        for (int k = 0; k < 4; ++k) {
            QAccessibleInterface* tab = tabs->child(k); // in tab order, though the shown page was raised
            QCOMPARE(tab->child(0)->object(), pager()->page(k)); // the page is the tab's content
            QCOMPARE(tabs->indexOfChild(tab), k);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), pager()->page(k)->caption());
            QCOMPARE(bool(tab->state().selected), k == 2);
        }
        QCOMPARE(
            QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name), QStringLiteral(u"المساعدة"));
    }

    void openingShowsTheFirstPageOnly()
    {
        QCOMPARE(pager()->activePageIndex(), 0);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(pager()->page(k)->isVisible(), k == 0);
    }

    void tabPresses_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("expected");
        for (int k = 0; k < 4; ++k) {
            QTest::addRow("left on tab %d", k + 1) << int(Qt::LeftButton) << tabCentre(k) << k;
            QTest::addRow("right on tab %d", k + 1) << int(Qt::RightButton) << tabCentre(k) << k;
            QTest::addRow("middle on tab %d", k + 1) << int(Qt::MiddleButton) << tabCentre(k) << 0;
        }
        QTest::newRow("left edge of tab 4") << int(Qt::LeftButton) << QPoint(392, 10) << 3;
        QTest::newRow("above the tabs") << int(Qt::LeftButton) << QPoint(200, 2) << 0;
        QTest::newRow("gap between tabs 2 and 3") << int(Qt::LeftButton) << QPoint(260, 15) << 0;
        QTest::newRow("right of the last tab") << int(Qt::LeftButton) << QPoint(525, 15) << 0;
        QTest::newRow("left of the first tab") << int(Qt::LeftButton) << QPoint(2, 15) << 0;
    }
    void tabPresses()
    {
        QFETCH(int, button);
        QFETCH(QPoint, pos);
        QFETCH(int, expected);
        QTest::mousePress(pager(), Qt::MouseButton(button), {}, pos);
        QCOMPARE(pager()->activePageIndex(), expected);
        QTest::mouseRelease(pager(), Qt::MouseButton(button), {}, QPoint(300, 400));
        QCOMPARE(pager()->activePageIndex(), expected); // releasing elsewhere undoes nothing
        for (int k = 0; k < 4; ++k)
            QCOMPARE(pager()->page(k)->isVisible(), k == expected);
    }

    void pressesOnPagesDoNothing()
    {
        QTest::mouseClick(pager()->page(0), Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(0, 728));
        QCOMPARE(pager()->activePageIndex(), 0);
    }

    void eachPageShowsItsOwnContent()
    {
        QImage previous;
        for (int k = 0; k < 4; ++k) {
            QTest::mouseClick(pager(), Qt::LeftButton, {}, tabCentre(k));
            const QImage shown = form->grab().toImage();
            QVERIFY(shown != previous);
            QCOMPARE(shown.copy(1, 26, 529, 701).convertToFormat(QImage::Format_RGB32), renderPage(pager()->page(k)));
            previous = shown;
        }
    }
};

ZH_TEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
