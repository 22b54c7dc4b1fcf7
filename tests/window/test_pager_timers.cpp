// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pager's own bookkeeping, behind what the strip shows: each tab keeps one timer for the pager's life,
// stopped and started as its fades come and go, ticks driven here one by one; and the pages joining the
// pager tell of one page shown, the first, once.

#include "TAdvOfficePager.h"
#include "TabPoints.h"
#include "TestMain.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

namespace {

constexpr int kTabs = 4;

std::unique_ptr<TAdvOfficePager> makePager()
{
    auto pager = std::make_unique<TAdvOfficePager>(nullptr, QStringLiteral("Pager"), QRect(0, 0, 531, 729));
    for (int k = 0; k < kTabs; ++k) {
        const QString caption = QStringLiteral("Page %1").arg(k);
        pager->addPage(new TAdvOfficePage(pager.get(), caption, caption, {}, {}));
    }
    return pager;
}

void movePointer(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// One tick of a running timer, as its interval ending would give it.
void tick(QTimer* timer)
{
    QVERIFY(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

} // namespace

class TestPagerTimers : public QObject
{
    Q_OBJECT

private slots:
    void pagesJoiningShowTheFirstOnce()
    {
        TAdvOfficePager pager(nullptr, QStringLiteral("Pager"), QRect(0, 0, 531, 729));
        QSignalSpy switched(&pager, &TAdvOfficePager::pageSwitched);
        for (int k = 0; k < kTabs; ++k)
            pager.addPage(new TAdvOfficePage(&pager, QString::number(k), QString::number(k), {}, {}));
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.at(0), (QVariantList{-1, 0}));
        QCOMPARE(pager.activePageIndex(), 0);
        for (int k = 0; k < kTabs; ++k)
            QCOMPARE(pager.page(k)->isVisibleTo(&pager), k == 0);
    }

    // A hover fades in, holds under the pointer, and fades out once the pointer goes, all on one timer of the
    // tab's, which outlives every stop.
    void eachTabKeepsOneTimer()
    {
        auto pager = makePager();
        const QList<QTimer*> timers = pager->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(timers.size(), kTabs);
        int destroyed = 0;
        for (QTimer* timer : timers)
            connect(timer, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
        const auto timerOf = [&](int tab) -> QTimer* {
            QTimer* running = nullptr;
            for (QTimer* timer : timers)
                if (timer->isActive()) {
                    if (running)
                        return nullptr; // one fade only, one timer
                    running = timer;
                }
            return pager->stripState().animation(tab).ticking() ? running : nullptr;
        };

        movePointer(pager.get(), tabCentre(2));
        QTimer* timer = timerOf(2);
        QVERIFY(timer);
        for (int i = 0; i < 20 && pager->stripState().animation(2).ticking(); ++i)
            tick(timer);
        QVERIFY(pager->stripState().animation(2).parked());
        QCOMPARE(pager->runningTimers(), 0);

        movePointer(pager.get(), QPoint(300, 400)); // over the page: the hover fades out on the same timer
        QCOMPARE(timerOf(2), timer);
        for (int i = 0; i < 20 && pager->stripState().animation(2).ticking(); ++i)
            tick(timer);
        QCOMPARE(pager->stripState().animation(2).hoverLevel, zh::pager::HoverRest);
        QCOMPARE(pager->runningTimers(), 0);

        movePointer(pager.get(), tabCentre(2)); // and in again
        QCOMPARE(timerOf(2), timer);
        QCOMPARE(pager->findChildren<QTimer*>(Qt::FindDirectChildrenOnly), timers);
        QCOMPARE(destroyed, 0);
    }
};

ZH_TEST_MAIN(TestPagerTimers)
#include "test_pager_timers.moc"
