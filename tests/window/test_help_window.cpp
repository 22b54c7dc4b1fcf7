// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The help window as a user sees it: its component tree, the pages' pixels, and tab presses.

#include "Accessibility.h"
#include "Design.h"
#include "HelpWindowFixture.h"
#include "InsetLine.h"
#include "PageDescription.h"
#include "Resources.h"
#include "ScreenReaderRules.h"
#include "TImage.h"
#include "TLabel.h"
#include "TabPoints.h"
#include "TestMain.h"

#include <QAccessible>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QImage renderPage(TAdvOfficePage* page)
{
    return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A block's glyphs alone on a transparent ground, in page coordinates.
QImage inkImage(TLabel* label)
{
    QImage image(design::pageBox().size(), QImage::Format_ARGB32_Premultiplied);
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

class TestHelpWindow : public QObject, protected HelpWindowFixture
{
    Q_OBJECT

    template <class T> T* find(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no component %s", name);
        return found;
    }

private slots:
    void initTestCase() { installAccessibility(); }

    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void window()
    {
        QCOMPARE(form->windowTitle(), design::caption());
        QCOMPARE(form->size(), design::clientSize());
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->pos(), design::frameOrigin());
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(pager()->geometry(), QRect(QPoint(), design::clientSize()));
    }

    // The pager, its pages and their children, built as the page tables say, in their order, each child a widget of
    // the kind its table gives; nothing else.
    void componentTree()
    {
        const auto tables = helpPages();
        QCOMPARE(pager()->pageCount(), int(tables.size()));
        for (int k = 0; k < pager()->pageCount(); ++k) {
            const PageDesc& table = tables[std::size_t(k)];
            TAdvOfficePage* page = pager()->page(k);
            QCOMPARE(page->objectName(), QLatin1String(table.name));
            QCOMPARE(page->caption(), QString::fromUtf16(table.caption.data(), qsizetype(table.caption.size())));
            QCOMPARE(page->geometry(), design::pageBox());
            QStringList children, listed;
            for (QObject* child : page->children())
                children << child->objectName();
            for (const ControlDesc& c : table.children)
                listed << QLatin1String(c.name);
            QCOMPARE(children, listed); // creation order is painting order
            for (const ControlDesc& c : table.children) {
                QWidget* child = page->findChild<QWidget*>(QLatin1String(c.name), Qt::FindDirectChildrenOnly);
                const bool asListed = c.kind == ControlDesc::Kind::Picture ? qobject_cast<TImage*>(child) != nullptr
                                                                           : qobject_cast<TLabel*>(child) != nullptr;
                QVERIFY2(asListed,
                    qPrintable(QStringLiteral("%1 is a %2, its table a %3")
                                   .arg(QLatin1String(c.name), QLatin1String(child->metaObject()->className()),
                                       QLatin1String(c.kind == ControlDesc::Kind::Picture ? "picture" : "text"))));
            }
        }
        // Nothing besides: every widget of the window is the pager, a page or a page's child, 22 in all.
        const QList<QWidget*> widgets = form->findChildren<QWidget*>();
        qsizetype listedCount = 1 + qsizetype(tables.size());
        for (const PageDesc& table : tables)
            listedCount += qsizetype(table.children.size());
        QCOMPARE(listedCount, 22);
        QCOMPARE(widgets.size(), listedCount);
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

    // One frame picture for every page, each control where its table puts it; where that shows the picture is
    // pagePixels' concern.
    void framePictureSharedAndPlaced()
    {
        const TdxSmartImage* frame = nullptr;
        int frames = 0;
        for (const PageDesc& page : helpPages()) {
            for (const ControlDesc& c : page.children) {
                if (c.kind != ControlDesc::Kind::Picture)
                    continue;
                TImage* image = find<TImage>(c.name);
                QCOMPARE(image->geometry(), c.box);
                if (c.picture != TPicture::Frame) {
                    QCOMPARE(image->picture().size(), design::fontsFolderPictureSize());
                    continue;
                }
                if (!frame)
                    frame = &image->picture();
                QCOMPARE(&image->picture(), frame);
                ++frames;
            }
        }
        QCOMPARE(frames, 4);
        QCOMPARE(frame->size(), design::framePictureSize());
    }

    // A picture control keeps its picture for as long as it lives, even past the window that made the picture: a
    // window's children outlive its members while it is destroyed.
    void pictureOutlivesTheWindow()
    {
        auto made = std::make_unique<TForm1>();
        std::unique_ptr<TImage> image(made->findChild<TImage*>(QStringLiteral("Image7")));
        QVERIFY(image);
        const QImage before = image->grab().toImage();
        image->setParent(nullptr);
        made.reset();
        QCOMPARE(image->grab().toImage(), before);
    }

    void pagePixels_data()
    {
        QTest::addColumn<int>("page");
        for (int k = 0; k < 4; ++k)
            QTest::addRow("tab %d", k + 1) << k;
    }
    void pagePixels()
    {
        QFETCH(int, page);
        const QRgb pageColour = design::colour("page"), panelColour = design::colour("panel");
        const auto [left, right] = design::panelColumns(page);
        const auto [top, bottom] = design::panelRows();
        const QImage image = renderPage(pager()->page(page));
        QCOMPARE(image.size(), design::pageBox().size());
        // The panel's edges land where the frame picture's offset puts them.
        for (int y : {top + 1, 200, bottom - 3}) {
            QCOMPARE(image.pixel(left, y), panelColour);
            QCOMPARE(image.pixel(right, y), panelColour);
            QVERIFY(image.pixel(left - 1, y) != panelColour);
            QVERIFY(image.pixel(right + 1, y) != panelColour);
        }
        for (int x : {100, 300, 450}) {
            QCOMPARE(image.pixel(x, top), panelColour);
            QCOMPARE(image.pixel(x, bottom), panelColour);
            QVERIFY(image.pixel(x, top - 1) != panelColour);
            QVERIFY(image.pixel(x, bottom + 1) != panelColour);
        }
        // The outer band of the frame shows, not the page colour.
        QVERIFY(image.pixel(20, 300) != pageColour && image.pixel(20, 300) != panelColour);
        // Below the picture, the page surface, clear of its bevel (the page painting's tests probe that).
        const auto [surfaceTop, surfaceBottom] = design::surfaceRows();
        for (int y = surfaceTop; y <= surfaceBottom - 2; ++y)
            for (int x = 3; x <= image.width() - 4; x += 7)
                QCOMPARE(image.pixel(x, y), pageColour);
    }

    // Each text block of the page tables, against the box stored with it.
    void blocksSizedToTheirText()
    {
        struct Block
        {
            const char* name;
            QRect stored;
            bool rtl;
            int lines;
        };
        std::vector<Block> blocks;
        for (const PageDesc& page : helpPages())
            for (const ControlDesc& c : page.children)
                if (c.kind == ControlDesc::Kind::Text)
                    blocks.push_back({c.name, c.box, c.mode == TBiDiMode::RightToLeft, int(c.lines.size())});
        QCOMPARE(blocks.size(), std::size_t(12));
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

    // What the tables state a screen reader hears agrees with what the pages show: a block said to be heard
    // within another's line lies across within that line as shaped; a picture said to decorate is painted first
    // and across the whole page; a block's language is that of its first letter, Latin letters being French here.
    void theTablesSayWhatThePagesShow()
    {
        for (const PageDesc& desc : helpPages()) {
            TAdvOfficePage* page = form->findChild<TAdvOfficePage*>(QLatin1String(desc.name));
            QVERIFY(page);
            const QList<TLabel*> labels = page->findChildren<TLabel*>(Qt::FindDirectChildrenOnly);
            for (const TLabel* label : labels) {
                const TLabel* drawnIn = nullptr;
                int drawnLine = -1;
                for (const TLabel* host : labels)
                    if (host != label && drawnLine < 0) {
                        drawnLine = insetLine(label->boundsRect(), label->lineCount(), host->boundsRect(),
                            host->lineHeight(), host->lineCount());
                        drawnIn = drawnLine >= 0 ? host : nullptr;
                    }
                QCOMPARE(label->heard().host, drawnIn);
                QCOMPARE(label->heard().hostLine, drawnLine);
                const zh::a11y::LanguageRun first = zh::a11y::languageRunAt(label->caption(), 0, QStringLiteral("fr"));
                QCOMPARE(label->heard().language, first.language);
            }
            for (const TImage* image : page->findChildren<TImage*>(Qt::FindDirectChildrenOnly)) {
                const QRect box = image->geometry();
                const bool backdrop = page->children().first() == image && box.left() <= 0
                    && box.right() >= page->width() - 1 && box.top() <= 0;
                QCOMPARE(image->isDecorative(), backdrop);
            }
        }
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

    // Presses through the window, as the platform delivers them, land on whatever lies under them: a page, a
    // block, or the pager's own pixels beside and below the pages, under the tabs' columns.
    void pressesOffTheTabsDoNothing_data()
    {
        QTest::addColumn<QPoint>("at"); // window coordinates
        QTest::addColumn<int>("button");
        for (const int button : {int(Qt::LeftButton), int(Qt::RightButton)}) {
            const char* name = button == Qt::LeftButton ? "left" : "right";
            QTest::addRow("%s on the page, under tab 3", name) << QPoint(325, 300) << button;
            QTest::addRow("%s on the body text", name) << QPoint(300, 100) << button;
            QTest::addRow("%s on the pager below the page, under tab 2", name) << QPoint(196, 728) << button;
            QTest::addRow("%s on the pager left of the page", name) << QPoint(0, 300) << button;
            QTest::addRow("%s on the pager right of the page", name) << QPoint(530, 300) << button;
        }
    }
    void pressesOffTheTabsDoNothing()
    {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QWindow* window = form->windowHandle();
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::MouseButton(button), {}, at);
        QCOMPARE(pager()->activePageIndex(), 0);
        QTest::mouseRelease(window, Qt::MouseButton(button), {}, at);
        QCOMPARE(pager()->activePageIndex(), 0);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(pager()->page(k)->isVisible(), k == 0);
    }

    void eachPageShowsItsOwnContent()
    {
        const QRect pageBox = design::pageBox();
        std::vector<QImage> shown;
        for (int k = 0; k < 4; ++k) {
            QTest::mouseClick(pager(), Qt::LeftButton, {}, tabCentre(k));
            shown.push_back(form->grab().toImage().copy(pageBox).convertToFormat(QImage::Format_RGB32));
            QCOMPARE(shown.back(), renderPage(pager()->page(k)));
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                QVERIFY2(shown[std::size_t(a)] != shown[std::size_t(b)],
                    qPrintable(QStringLiteral("tabs %1 and %2 show the same page").arg(a + 1).arg(b + 1)));
    }
};

ZH_TEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
