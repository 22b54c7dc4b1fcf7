// Selecting a page as a screen reader does, through the accessible interfaces of the real window: the
// tab list's selection and each tab's action do what a left press on the tab does, at the press and
// after the strip settles, and selecting the shown page does nothing at all.

#include "Accessibility.h"
#include "AccessibleSelection.h"
#include "TAdvOfficePager.h"
#include "TabPoints.h"
#include "TestMain.h"
#include "Unit1.h"

#include <QAccessible>
#include <QPaintEvent>
#include <memory>

namespace {

const QPoint kOverThePage(300, 400);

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

class TestAccessibleSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    TAdvOfficePager* pager() const { return form->AdvOfficePager1; }
    QAccessibleInterface* tabList() const { return QAccessible::queryAccessibleInterface(pager()); }
    QAccessibleInterface* tab(int k) const { return tabList()->child(k); }
    QImage window() const { return form->grab().toImage(); }

    void openWindow()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseMove(form->windowHandle(), kOverThePage); // away from the tabs
        QTRY_COMPARE(pager()->runningTimers(), 0);
    }

    // How a left press on tab k looks at the press, and once the pointer has gone and the strip rests.
    void leftPressOn(int k, QImage& pressed, QImage& settled)
    {
        openWindow();
        const QPoint at = pager()->mapTo(form.get(), tabCentre(k));
        QTest::mouseMove(form->windowHandle(), at);
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, at);
        pressed = window();
        QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(form->windowHandle(), kOverThePage);
        QTRY_COMPARE(pager()->runningTimers(), 0);
        settled = window();
    }

    void select(const QString& path, int k)
    {
        if (path == QLatin1String("selection")) {
            AccessibleSelection* selection = accessibleSelection(tabList());
            QVERIFY(selection);
            QVERIFY(selection->select(tab(k)));
        } else {
            QAccessibleActionInterface* actions = tab(k)->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            actions->doAction(QAccessibleActionInterface::pressAction());
        }
    }

private slots:
    void initTestCase() { installAccessibility(); }
    void cleanup() { form.reset(); }

    void theWindowIsAFrameNamedByItsCaption()
    {
        openWindow();
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral(u"المساعدة"));
    }

    void eachTabOffersOnePressActionDescribedInArabicAndEnglish()
    {
        openWindow();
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

        openWindow();
        AccessibleSelection* selection = accessibleSelection(tabList());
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

        QTRY_COMPARE(pager()->runningTimers(), 0);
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
        openWindow();
        int shown = 0;
        if (!before.isEmpty()) {
            shown = 2;
            select(before, shown);
            QTRY_COMPARE(pager()->runningTimers(), 0);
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
        openWindow();
        AccessibleSelection* selection = accessibleSelection(tabList());
        QVERIFY(selection);
        QVERIFY(!selection->unselect(tab(0)));
        QVERIFY(!selection->clear());
        QVERIFY(!selection->selectAll());
        QVERIFY(!selection->select(QAccessible::queryAccessibleInterface(form.get())));
        QCOMPARE(pager()->activePageIndex(), 0);
        QCOMPARE(selection->selectedItemCount(), 1);
        QCOMPARE(pager()->runningTimers(), 0);
    }
};

ZH_TEST_MAIN(TestAccessibleSelection)
#include "test_accessible_selection.moc"
