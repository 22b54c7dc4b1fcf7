// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Selecting a page as a screen reader does, through the accessible interfaces of the real window: the
// tab list's selection and each tab's action do what a left press on the tab does, at the press and
// after the strip settles, and selecting the shown page does nothing at all. Then every way to switch
// pages, on both bridges' rules: what each tab reads as, and what the switch tells.

#include "Accessibility.h"
#include "AccessibleSelection.h"
#include "HelpWindowFixture.h"
#include "TabPoints.h"
#include "TestMain.h"
#include "WindowVirtualTime.h"

#include <QAccessible>
#include <QPaintEvent>
#include <memory>

using zh::a11y::BridgeKind;

namespace {

// The events posted on the tabs since the last clear: (event, tab index).
std::vector<std::pair<QAccessible::Event, int>> g_tabEvents;

void recordTabEvent(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    QVERIFY(iface && iface->role() == QAccessible::PageTab);
    g_tabEvents.emplace_back(event->type(), iface->parent()->indexOfChild(iface));
}

// How Qt 6.4's UI Automation plugin reads a page tab list (qwindowsuiaselectionprovider.cpp,
// qwindowsuiamainprovider.cpp), here without Windows: the list's selection is its tabs marked `focused`; children
// marked `invisible` are left out of the tree. Its Select, AddToSelection and Invoke patterns come to the press
// action, which the rows below drive; the patterns themselves run only under Wine (tests/windows/test_uia.py).
namespace uia {

QList<QAccessibleInterface*> selection(QAccessibleInterface* list)
{
    QList<QAccessibleInterface*> selected;
    for (int i = 0; i < list->childCount(); ++i)
        if (QAccessibleInterface* child = list->child(i);
            child->role() == QAccessible::PageTab && child->state().focused)
            selected << child;
    return selected;
}

QList<QAccessibleInterface*> reachableChildren(QAccessibleInterface* list)
{
    QList<QAccessibleInterface*> reachable;
    for (int i = 0; i < list->childCount(); ++i)
        if (QAccessibleInterface* child = list->child(i); child->isValid() && !child->state().invisible)
            reachable << child;
    return reachable;
}

} // namespace uia

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestAccessibleSelection : public QObject, protected HelpWindowFixture
{
    Q_OBJECT

    QAccessibleInterface* tabList() const { return QAccessible::queryAccessibleInterface(pager()); }
    QAccessibleInterface* tab(int k) const { return tabList()->child(k); }
    QImage window() const { return form->grab().toImage(); }
    VirtualTimeDispatcher* clock() const { return VirtualTimeDispatcher::instance(); }

    // Time goes on until the strip rests; a fade takes well under a second.
    void rest()
    {
        for (int ms = 0; ms < 5000 && pager()->runningTimers() > 0; ms += 10)
            clock()->advance(10);
        QCOMPARE(pager()->runningTimers(), 0);
    }

    // The window, with the strip at rest; its fades keep the virtual clock.
    void openResting()
    {
        form = makeVirtualTimeWindow();
        form->show();
        clock()->settle();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseMove(form->windowHandle(), kOverThePage);
        clock()->settle();
        rest();
    }

    // How a left press on tab k looks at the press, and once the pointer has gone and the strip rests.
    void leftPressOn(int k, QImage& pressed, QImage& settled)
    {
        openResting();
        const QPoint at = pager()->mapTo(form.get(), tabCentre(k));
        QTest::mouseMove(form->windowHandle(), at);
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, at);
        pressed = window();
        QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(form->windowHandle(), kOverThePage);
        rest();
        settled = window();
    }

    void select(const QString& path, int k)
    {
        if (path == QLatin1String("selection")) {
            auto* selection = accessibleSelection(tabList());
            QVERIFY(selection);
            QVERIFY(selection->select(tab(k)));
        } else {
            QAccessibleActionInterface* actions = tab(k)->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            actions->doAction(QAccessibleActionInterface::pressAction());
        }
    }

    void switchThrough(const QString& way, int k)
    {
        if (way == QLatin1String("left press")) {
            const QPoint at = pager()->mapTo(form.get(), tabCentre(k));
            QTest::mouseMove(form->windowHandle(), at);
            QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseMove(form->windowHandle(), kOverThePage);
        } else if (way == QLatin1String("press action")) {
            tab(k)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            QCOMPARE(way, QStringLiteral("list selection"));
            accessibleSelection(tabList())->select(tab(k));
        }
    }

private slots:
    void initTestCase() { installAccessibility(); }
    void cleanup()
    {
        closeWindow();
        installAccessibility();
    }

    void theWindowIsAFrameNamedByItsCaption()
    {
        openResting();
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral(u"المساعدة"));
    }

    void eachTabOffersOnePressActionDescribedInArabicAndEnglish()
    {
        openResting();
        const QString press = QAccessibleActionInterface::pressAction();
        for (int k = 0; k < 4; ++k) {
            QAccessibleActionInterface* actions = tab(k)->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->actionNames(), QStringList{press});
            const QString description = actions->localizedActionDescription(press);
            QVERIFY2(description.contains(QChar(u'ص')) && description.contains(QLatin1String("page")),
                qPrintable(description));
            QVERIFY(actions->keyBindingsForAction(press).isEmpty());
        }
    }

    void selectingActsAsALeftPress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tab");
        for (const QString& path : {QStringLiteral("selection"), QStringLiteral("action")})
            for (int k : {1, 2, 3})
                QTest::addRow("%s, tab %d", qPrintable(path), k + 1) << path << k;
    }
    void selectingActsAsALeftPress()
    {
        QFETCH(QString, path);
        QFETCH(int, tab);
        QImage pressed, settled;
        leftPressOn(tab, pressed, settled);
        if (QTest::currentTestFailed())
            return;

        openResting();
        auto* selection = accessibleSelection(tabList());
        QVERIFY(selection);
        QCOMPARE(selection->selectedItemCount(), 1);
        QCOMPARE(selection->selectedItem(0), this->tab(0));

        select(path, tab);
        // At once: the page is switched and the tab starts from the Hot look, its one timer running.
        QCOMPARE(pager()->activePageIndex(), tab);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(pager()->page(k)->isVisible(), k == tab);
        QCOMPARE(pager()->stripState().animation(tab).mode, zh::pager::AnimationMode::Press);
        QCOMPARE(pager()->runningTimers(), 1);
        QCOMPARE(window(), pressed);
        QVERIFY(selection->isSelected(this->tab(tab)));
        QCOMPARE(selection->selectedItem(0), this->tab(tab));

        rest();
        QCOMPARE(window(), settled);
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void selectingTheShownPageChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("before");
        QTest::newRow("selection, at start") << "selection"
                                             << "";
        QTest::newRow("action, at start") << "action"
                                          << "";
        QTest::newRow("selection, after a selection") << "selection"
                                                      << "selection";
        QTest::newRow("action, after a selection") << "action"
                                                   << "action";
    }
    void selectingTheShownPageChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, before);
        openResting();
        int shown = 0;
        if (!before.isEmpty()) {
            shown = 2;
            select(before, shown);
            rest();
        }
        const QImage image = window();
        QCoreApplication::processEvents();
        PaintCount paints;
        pager()->installEventFilter(&paints);
        pager()->page(shown)->installEventFilter(&paints);

        select(path, shown);
        QCOMPARE(pager()->runningTimers(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(paints.paints, 0);
        QCOMPARE(pager()->activePageIndex(), shown);
        QCOMPARE(window(), image);
    }

    // A page is always shown: nothing unselects it, and only one page can be selected.
    void theSelectionCannotBeEmptiedOrWidened()
    {
        openResting();
        auto* selection = accessibleSelection(tabList());
        QVERIFY(selection);
        QVERIFY(!selection->unselect(tab(0)));
        QVERIFY(!selection->clear());
        QVERIFY(!selection->selectAll());
        QVERIFY(!selection->select(QAccessible::queryAccessibleInterface(form.get())));
        QCOMPARE(pager()->activePageIndex(), 0);
        QCOMPARE(selection->selectedItemCount(), 1);
        QCOMPARE(pager()->runningTimers(), 0);
    }

    // Every way to switch pages, from page 1 and from page 3, on either bridge's rules: the page shown, what
    // each tab reads as there, and what the switch tells.
    void everyWaySwitchesAsALeftPressAndTellsIt_data()
    {
        QTest::addColumn<int>("bridge");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("tab");
        const QStringList ways{
            QStringLiteral("left press"), QStringLiteral("press action"), QStringLiteral("list selection")};
        for (BridgeKind bridge : {BridgeKind::AtSpi, BridgeKind::UiAutomation})
            for (const QString& way : ways) {
                for (int from : {0, 2})
                    for (int k = 0; k < 4; ++k)
                        QTest::addRow("%s, %s, page %d to tab %d",
                            bridge == BridgeKind::AtSpi ? "AT-SPI" : "UI Automation", qPrintable(way), from + 1, k + 1)
                            << int(bridge) << way << from << k;
            }
    }
    void everyWaySwitchesAsALeftPressAndTellsIt()
    {
        QFETCH(int, bridge);
        QFETCH(QString, way);
        QFETCH(int, from);
        QFETCH(int, tab);
        const auto rules = BridgeKind(bridge);
        installAccessibility(rules, recordTabEvent);
        openResting();
        if (from)
            pager()->selectPage(from);
        rest();
        g_tabEvents.clear();

        switchThrough(way, tab);

        QCOMPARE(pager()->activePageIndex(), tab);
        for (int k = 0; k < 4; ++k) {
            QAccessibleInterface* t = this->tab(k);
            const QAccessible::State s = t->state();
            QVERIFY2(!s.invisible && !s.offscreen, "every tab on the strip, whichever page is shown");
            QCOMPARE(bool(s.selected), k == tab);
            // UI Automation reads a tab's selection from `focused`; AT-SPI would take that for the keyboard focus.
            QCOMPARE(bool(s.focused), rules == BridgeKind::UiAutomation && k == tab);
            QCOMPARE(t->child(0)->state().invisible, k != tab);
        }
        if (rules == BridgeKind::UiAutomation) {
            QCOMPARE(uia::selection(tabList()), QList<QAccessibleInterface*>{this->tab(tab)});
            QCOMPARE(uia::reachableChildren(tabList()).size(), 4);
        }
        using Told = std::vector<std::pair<QAccessible::Event, int>>;
        Told expected;
        if (tab != from)
            expected = rules == BridgeKind::UiAutomation
                ? Told{{QAccessible::SelectionAdd, tab}}
                : Told{{QAccessible::SelectionRemove, from}, {QAccessible::Selection, tab}};
        QCOMPARE(g_tabEvents, expected);
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    // What each tab says of its page: the page's heading where it has one, else its first line.
    void eachTabIsDescribedByWhatItsPageHolds()
    {
        openResting();
        const QStringList expected{QStringLiteral(u"يسمح البرنامج بالبحث عن كلمة أو جملة بحثا مطابقا أو جزئيا."),
            QStringLiteral(u"إرسال الملف:"), QStringLiteral(u"كيفية النسخ"),
            QStringLiteral(u"نسعد لتلقي ملاحظاتكم، استفساراتكم، انطباعاتكم")};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(tab(k)->text(QAccessible::Description), expected[k]);
    }
};

ZH_TEST_MAIN(TestAccessibleSelection)
#include "test_accessible_selection.moc"
