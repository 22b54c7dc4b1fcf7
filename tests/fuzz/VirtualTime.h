// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An event dispatcher whose clock moves only when told to. Timers fire in order of their due time
// as advance() passes it, so animations run the same on every machine and a long run takes no
// real time. Everything else is delivered as the platform's own dispatcher would: posted events
// and the platform plugin's window-system events.

#include <QAbstractEventDispatcher>
#include <QList>
#include <map>
#include <vector>

class VirtualTimeDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT

public:
    // Installs a new one as the main thread's dispatcher; call before the application object exists.
    static void install();
    static VirtualTimeDispatcher* instance();

    qint64 now() const { return m_now; }
    // Moves the clock on by `ms`, firing every timer that falls due on the way, each at its due time,
    // with the events it causes handled before the next one.
    void advance(qint64 ms);
    // Handles whatever is pending (posted and window-system events, timers due now) until nothing is left.
    void settle();
    // Timers of QTimer objects with this interval: how many exist, how often they fired.
    int qtimersWithInterval(qint64 interval) const;
    int qtimersWithIntervalUpTo(qint64 interval) const;
    qint64 qtimerFirings(qint64 interval) const;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier*) override { }
    void unregisterSocketNotifier(QSocketNotifier*) override { }
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override { }
    void interrupt() override { }

private:
    struct Timer
    {
        int id;
        qint64 interval;
        Qt::TimerType type;
        QObject* object;
        qint64 due;
    };

    // The timer that falls due first by `until` (ties: the one registered first), or null.
    const Timer* nextDue(qint64 until) const;
    bool fire(int timerId);
    bool deliverPending(QEventLoop::ProcessEventsFlags flags);

    std::vector<Timer> m_timers;
    std::map<qint64, qint64> m_qtimerFirings; // by interval
    qint64 m_now = 1'000'000; // ms; far from zero so that event timestamps look ordinary
};
