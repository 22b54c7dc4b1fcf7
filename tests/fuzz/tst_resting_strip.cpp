// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A tab held under the pointer costs no ticks, yet the fade-out starts on the beat its timer would have
// kept had it run all along. Virtual time makes the beat exact.

#include "TAdvOfficePager.h"
#include "TabPoints.h"
#include "TestMain.h"
#include "Unit1.h"
#include "WindowVirtualTime.h"

#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using namespace zh::pager;

class TestRestingStrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    VirtualTimeDispatcher* clock() const { return VirtualTimeDispatcher::instance(); }
    TAdvOfficePager* pager() const { return form->AdvOfficePager1; }
    const TabStripState& state() const { return pager()->stripState(); }

    void move(QPoint pos)
    {
        QWindow* w = form->windowHandle();
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            w, ulong(clock()->now()), pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
        clock()->settle();
    }
    void leaveWindow()
    {
        QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(form->windowHandle());
        clock()->settle();
    }

private slots:
    void init()
    {
        form = makeVirtualTimeWindow();
        form->show();
        clock()->settle();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::SynchronousDelivery>(
            form->windowHandle(), QPoint(300, 400), form->windowHandle()->mapToGlobal(QPoint(300, 400)));
        move(QPoint(300, 400));
    }
    void cleanup() { form.reset(); }

    void fadeOutKeepsTheBeat_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("restMs"); // from the tick that reached the hold to the pointer's going
        QTest::addColumn<bool>("outOfWindow"); // leaves the window rather than moving off the tab
        for (int tab : {1, 0}) { // a plain tab, and the selected one, whose outline alone fades
            for (int rest : {1, 37, 50, 449}) // 50: the pointer goes on a beat
                QTest::addRow("tab %d, %d ms, moved off", tab, rest) << tab << rest << false;
            QTest::addRow("tab %d, 137 ms, window left", tab) << tab << 137 << true;
        }
    }

    void fadeOutKeepsTheBeat()
    {
        QFETCH(int, tab);
        QFETCH(int, restMs);
        QFETCH(bool, outOfWindow);

        const qint64 entered = clock()->now();
        move(tabCentre(tab));
        clock()->advance(6 * TickInterval); // 20..100, then the hold
        QCOMPARE(state().animation(tab).hoverLevel, HoverHold);
        QCOMPARE(pager()->runningTimers(), 0);
        QCOMPARE(clock()->qtimersWithIntervalUpTo(TickInterval), 0);

        const qint64 before = clock()->qtimerFirings(TickInterval);
        clock()->advance(restMs);
        QCOMPARE(clock()->qtimerFirings(TickInterval), before); // nothing ticked at rest

        if (outOfWindow)
            leaveWindow();
        else
            move(QPoint(300, 400));
        // The first beat, at or after now, of a timer started on entering.
        const qint64 since = clock()->now() - entered;
        const qint64 beat = entered + (since + TickInterval - 1) / TickInterval * TickInterval;
        if (beat > clock()->now()) {
            clock()->advance(beat - clock()->now() - 1);
            QCOMPARE(state().animation(tab).hoverLevel, HoverHold);
        }
        clock()->advance(beat - clock()->now());
        // The beat right after leaving notices and steps down (the selected tab's timer, woken by the pointer
        // leaving, first sees it gone at the hold, and steps down on the beat after).
        const int expected = tab == 0 ? HoverHold : 100;
        QCOMPARE(state().animation(tab).hoverLevel, expected);
        clock()->advance(TickInterval);
        QCOMPARE(state().animation(tab).hoverLevel, expected - LevelStep);
        clock()->advance(10 * TickInterval);
        QCOMPARE(state().animation(tab).hoverLevel, HoverRest);
        QCOMPARE(pager()->runningTimers(), 0);
    }
};

ZH_TEST_MAIN(TestRestingStrip)
#include "tst_resting_strip.moc"
