#pragma once

// Drives a TabStripState from a short script, so that test tables can say
// "move 200,10; press L 200,10; release" instead of spelling out calls.
//
//   move X,Y      pointer moved to (X,Y)
//   leave         pointer left the pager
//   press B X,Y   button B (L, R or M) pressed at (X,Y)
//   release       button released
//   select K      tab K selected by a screen reader's command
//   tick K        one tick of tab K's timer
//   settle        tick every running timer until none is left or all hold

#include "TabStripState.h"

#include <QString>
#include <QStringList>
#include <QTest>

namespace zh::pager::test {

// A point well inside tab k's hit area.
inline QPoint onTab(int k)
{
    return QPoint(tabLeft(k) + 62, 15);
}

inline QPoint parsePoint(const QString& s)
{
    const QStringList xy = s.split(QLatin1Char(','));
    return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
}

inline MouseButton parseButton(const QString& s)
{
    return s == QLatin1String("R") ? MouseButton::Right
        : s == QLatin1String("M")  ? MouseButton::Middle
                                   : MouseButton::Left;
}

// Ticks every timer until none runs or a whole round repaints nothing (every
// running fade is holding). Returns the number of rounds.
inline int settle(TabStripState& s)
{
    for (int round = 0; round < 100; ++round) {
        bool any = false, repainted = false;
        for (int k = 0; k < s.tabCount(); ++k) {
            if (!s.animation(k).ticking())
                continue;
            any = true;
            repainted |= s.tick(k).repaint != Repaint::None;
        }
        if (!any || !repainted)
            return round;
    }
    return -1;
}

// Runs one event; returns its effects.
inline StripEffects runEvent(TabStripState& s, const QString& event)
{
    const QStringList w = event.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = w.value(0);
    if (verb == QLatin1String("move"))
        return s.pointerMoved(parsePoint(w.value(1)));
    if (verb == QLatin1String("leave"))
        return s.pointerLeft();
    if (verb == QLatin1String("press"))
        return s.buttonPressed(parseButton(w.value(1)), parsePoint(w.value(2)));
    if (verb == QLatin1String("release"))
        return s.buttonReleased(MouseButton::Left);
    if (verb == QLatin1String("select"))
        return s.select(w.value(1).toInt());
    if (verb == QLatin1String("tick"))
        return s.tick(w.value(1).toInt());
    if (verb == QLatin1String("settle")) {
        settle(s);
        return {};
    }
    qFatal("unknown script event: %s", qPrintable(event));
}

// Runs every event of a script; returns the effects of the last one.
inline StripEffects runScript(TabStripState& s, const QString& script)
{
    StripEffects last;
    for (const QString& event : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        last = runEvent(s, event);
    return last;
}

} // namespace zh::pager::test
