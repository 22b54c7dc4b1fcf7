// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VirtualTime.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <limits>
#include <qpa/qwindowsysteminterface.h>

namespace {
// The one dispatcher that install() created. instance() hands it out and returns null if install()
// has not run yet.
VirtualTimeDispatcher* g_instance = nullptr;
}

void VirtualTimeDispatcher::install()
{
    g_instance = new VirtualTimeDispatcher;
    QCoreApplication::setEventDispatcher(g_instance); // the application object takes ownership
}

VirtualTimeDispatcher* VirtualTimeDispatcher::instance()
{
    return g_instance;
}

void VirtualTimeDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object)
{
    // A new timer first falls due one interval after the current virtual time. For example, a 40
    // ms timer registered at 1,000,000 is due at 1,000,040.
    m_timers.push_back({timerId, interval, timerType, object, m_now + interval});
}

bool VirtualTimeDispatcher::unregisterTimer(int timerId)
{
    // erase_if returns how many timers it removed, so the result is true only if some timer had
    // this id.
    return std::erase_if(m_timers, [&](const Timer& t) { return t.id == timerId; }) > 0;
}

bool VirtualTimeDispatcher::unregisterTimers(QObject* object)
{
    return std::erase_if(m_timers, [&](const Timer& t) { return t.object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo> VirtualTimeDispatcher::registeredTimers(QObject* object) const
{
    QList<TimerInfo> list;
    for (const Timer& t : m_timers)
        if (t.object == object)
            list.append(TimerInfo(t.id, int(t.interval), t.type));
    return list;
}

int VirtualTimeDispatcher::remainingTime(int timerId)
{
    for (const Timer& t : m_timers)
        if (t.id == timerId)
            return int(std::max<qint64>(0, t.due - m_now));
    return -1;
}

int VirtualTimeDispatcher::qtimersWithInterval(qint64 interval) const
{
    // The qobject_cast keeps only timers whose owner is a QTimer, so timers started directly on
    // other objects are not counted.
    return int(std::count_if(m_timers.begin(), m_timers.end(),
        [&](const Timer& t) { return t.interval == interval && qobject_cast<QTimer*>(t.object); }));
}

int VirtualTimeDispatcher::qtimersWithIntervalUpTo(qint64 interval) const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(),
        [&](const Timer& t) { return t.interval <= interval && qobject_cast<QTimer*>(t.object); }));
}

qint64 VirtualTimeDispatcher::qtimerFirings(qint64 interval) const
{
    const auto it = m_qtimerFirings.find(interval);
    return it == m_qtimerFirings.end() ? 0 : it->second;
}

const VirtualTimeDispatcher::Timer* VirtualTimeDispatcher::nextDue(qint64 until) const
{
    const Timer* next = nullptr;
    for (const Timer& t : m_timers)
        if (t.due <= until && (!next || t.due < next->due || (t.due == next->due && t.id < next->id)))
            next = &t;
    return next;
}

bool VirtualTimeDispatcher::fire(int timerId)
{
    const auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.id == timerId; });
    if (it == m_timers.end())
        return false;
    // The clock never moves back. Firing a timer that is already overdue leaves m_now where it is.
    m_now = std::max(m_now, it->due);
    // As Qt's own timers: the next due time follows the last, unless that is already past.
    it->due += std::max<qint64>(it->interval, 1);
    if (it->due <= m_now)
        it->due = m_now + std::max<qint64>(it->interval, 1);
    // The owner is copied out first because the event handler may erase timers, which invalidates
    // `it`.
    QObject* object = it->object;
    if (qobject_cast<QTimer*>(object))
        ++m_qtimerFirings[it->interval];
    QTimerEvent event(timerId);
    QCoreApplication::sendEvent(object, &event); // may unregister or register timers
    return true;
}

bool VirtualTimeDispatcher::deliverPending(QEventLoop::ProcessEventsFlags flags)
{
    bool any = false;
    // Posted events are sent both before and after the window-system events, so events posted
    // while handling input are delivered in the same pass.
    QCoreApplication::sendPostedEvents();
    any |= QWindowSystemInterface::sendWindowSystemEvents(flags);
    QCoreApplication::sendPostedEvents();
    // Deferred deletes are requested by their type, so objects scheduled with deleteLater() go in
    // this pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return any;
}

bool VirtualTimeDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    emit awake();
    bool any = deliverPending(flags);
    if (!(flags & QEventLoop::X11ExcludeTimers)) {
        // Each timer due now fires once per pass.
        std::vector<int> due;
        for (const Timer& t : m_timers)
            if (t.due <= m_now)
                due.push_back(t.id);
        for (int id : due)
            any |= fire(id);
    }
    // Only when the pass delivered nothing and the caller may wait does the clock jump to the
    // earliest timer. This keeps a waiting event loop from idling forever.
    if (!any && (flags & QEventLoop::WaitForMoreEvents)) {
        // Waiting is what moves the clock on, to the next timer.
        if (const Timer* next = nextDue(std::numeric_limits<qint64>::max()))
            any = fire(next->id);
    }
    return any;
}

void VirtualTimeDispatcher::settle()
{
    // The round cap ends settling even if handlers keep posting new work on every pass.
    for (int round = 0; round < 1000 && processEvents(QEventLoop::AllEvents); ++round) { }
}

void VirtualTimeDispatcher::advance(qint64 ms)
{
    // The target time is fixed before anything fires, because fire() moves m_now.
    const qint64 until = m_now + ms;
    settle();
    // For advance(100) with a 40 ms timer due 40 ms ahead, the timer fires at +40 and +80, and
    // each firing's events are settled before the next.
    while (const Timer* next = nextDue(until)) {
        fire(next->id);
        settle();
    }
    // The firings only carried the clock to the last due time, so it is moved to the target here.
    m_now = until;
    settle();
}
