// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TabStripState.h"

#include <algorithm>

namespace zh::pager {

namespace {

// An event may ask for repaints at several of its steps; the owner repaints once, after everything else the
// event asks (see StripEffects), so the widest request stands for them all.
void requestRepaint(StripEffects& fx, Repaint r)
{
    fx.repaint = std::max(fx.repaint, r);
}

} // namespace

TabStripState::TabStripState(int tabCount, int clientWidth)
    : m_tabs(std::size_t(std::max(tabCount, 1)))
    , m_clientWidth(clientWidth)
{ }

int TabStripState::hitTest(QPoint pos) const
{
    return tabAt(pos, tabCount(), m_clientWidth);
}

bool TabStripState::pointerWithin(int tab) const
{
    // The tab's rectangle, rows 4 to 29, as the fade's hold rule has it: not where the tab takes the pointer
    // (tabHitRect, through hitTest), but where a fade that has come to its top goes on holding.
    return m_pointer && tabRect(tab).contains(*m_pointer);
}

void TabStripState::ensureTimer(int tab, StripEffects& fx)
{
    TabAnimation& a = anim(tab);
    if (a.timer == TimerState::Running)
        return;
    fx.startTimers.push_back(tab);
    if (a.timer == TimerState::Parked)
        fx.resumeTimers.push_back(tab);
    a.timer = TimerState::Running;
}

void TabStripState::stopTimer(int tab, StripEffects& fx)
{
    TabAnimation& a = anim(tab);
    a.timer = TimerState::Stopped;
    a.mode = AnimationMode::Idle;
    fx.stopTimers.push_back(tab);
}

// A held tab whose pointer an event has taken elsewhere ticks again: its next
// tick sees the pointer gone and starts the fade-out, as a tick running all
// along would have.
void TabStripState::wakeParked(StripEffects& fx)
{
    for (int k = 0; k < tabCount(); ++k)
        if (anim(k).parked() && !pointerWithin(k))
            ensureTimer(k, fx);
}

// A new start replaces whatever the tab's running timer was doing; the hover
// level carries on from where the last fade left it.
void TabStripState::startHover(int tab, int step, StripEffects& fx)
{
    TabAnimation& a = anim(tab);
    a.mode = AnimationMode::Hover;
    a.step = step;
    ensureTimer(tab, fx);
}

// A selection always starts from the Hot look, even if an earlier press
// animation was cut short.
void TabStripState::startPress(int tab, StripEffects& fx)
{
    TabAnimation& a = anim(tab);
    a.mode = AnimationMode::Press;
    a.pressLevel = 0;
    ensureTimer(tab, fx);
}

StripEffects TabStripState::pointerMoved(QPoint pos)
{
    StripEffects fx;
    m_pointer = pos;
    const int tab = hitTest(pos);
    if (tab == m_hot) {
        // Nothing hot and off the tabs: only a press made without a prior move is left to end.
        if (tab < 0 && m_pressed >= 0) {
            m_pressed = -1;
            requestRepaint(fx, Repaint::StripBand);
        }
    } else {
        m_pressed = -1;
        if (m_hot >= 0)
            startHover(m_hot, -LevelStep, fx);
        m_hot = tab;
        if (tab >= 0) {
            startHover(tab, +LevelStep, fx);
            requestRepaint(fx, Repaint::Pager);
        } else {
            requestRepaint(fx, Repaint::StripBand);
        }
    }
    wakeParked(fx);
    return fx;
}

StripEffects TabStripState::pointerLeft()
{
    StripEffects fx;
    m_pointer.reset();
    if (m_pressed >= 0) {
        m_pressed = -1;
        requestRepaint(fx, Repaint::StripBand);
    }
    if (m_hot == m_selected) {
        // Its timer, if any, fades the outline out at the hold; an idle tab
        // simply drops back to its unhovered outline.
        m_hot = -1;
        requestRepaint(fx, Repaint::Pager);
    } else if (m_hot >= 0) {
        startHover(m_hot, -LevelStep, fx);
        m_hot = -1;
        requestRepaint(fx, Repaint::StripBand);
    }
    wakeParked(fx);
    return fx;
}

StripEffects TabStripState::buttonPressed(MouseButton button, QPoint pos)
{
    StripEffects fx;
    m_pointer = pos;
    const int tab = hitTest(pos);
    if (tab >= 0 && tab != m_selected && button != MouseButton::Middle) {
        fx = select(tab);
    } else if (tab >= 0) {
        m_pressed = tab;
        requestRepaint(fx, Repaint::StripBand);
    }
    wakeParked(fx);
    return fx;
}

StripEffects TabStripState::select(int tab)
{
    StripEffects fx;
    if (tab < 0 || tab >= tabCount() || tab == m_selected)
        return fx;
    fx.selectionChanged = true;
    fx.previousSelected = m_selected;
    m_selected = tab;
    startPress(tab, fx);
    requestRepaint(fx, Repaint::Pager);
    return fx;
}

StripEffects TabStripState::buttonReleased(MouseButton)
{
    StripEffects fx;
    if (m_pressed >= 0) {
        m_pressed = -1;
        requestRepaint(fx, Repaint::StripBand);
    }
    return fx;
}

StripEffects TabStripState::tick(int tab)
{
    StripEffects fx;
    if (tab < 0 || tab >= tabCount() || !anim(tab).ticking())
        return fx;
    TabAnimation& a = anim(tab);

    switch (a.mode) {
    case AnimationMode::Idle:
        break;
    case AnimationMode::Press:
        a.pressLevel += LevelStep;
        if (a.pressLevel > 100) {
            a.pressLevel = 0;
            stopTimer(tab, fx); // the last step already showed the Selected look
        } else {
            requestRepaint(fx, Repaint::StripBand);
        }
        break;
    case AnimationMode::Hover:
        a.hoverLevel += a.step;
        if (a.step > 0 && a.hoverLevel > 100) {
            a.hoverLevel = HoverHold;
            if (!pointerWithin(tab)) {
                a.step = -LevelStep;
                if (m_hot == tab)
                    m_hot = -1;
            } else {
                // Holding under the pointer: no tick until an event moves it.
                a.timer = TimerState::Parked;
                fx.parkTimers.push_back(tab);
            }
        } else if (a.step < 0 && a.hoverLevel < 0) {
            a.hoverLevel = HoverRest;
            stopTimer(tab, fx);
            requestRepaint(fx, Repaint::StripBand);
        } else {
            requestRepaint(fx, Repaint::StripBand);
        }
        break;
    }
    return fx;
}

TabVisualState TabStripState::visualState(int tab) const
{
    const TabAnimation& a = animation(tab);
    TabVisualState s;
    s.selected = tab == m_selected;
    s.hot = tab == m_hot;
    s.pressed = tab == m_pressed;
    s.mode = a.mode;
    s.hoverLevel = a.hoverLevel;
    s.pressLevel = a.pressLevel;
    return s;
}

} // namespace zh::pager
