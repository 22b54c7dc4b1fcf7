#pragma once

// The pager's mouse and animation rules with no widget or timer attached.
// Every event returns what the owner must do: start or stop per-tab timers
// (each ticking every TickInterval ms and calling tick()), what to repaint, and
// whether the selected page changed. A tab holding its hover under the pointer
// needs no ticks: its timer is parked, and started again on its old beat as
// soon as an event leaves the pointer elsewhere. Whether each tab's timer runs,
// is parked or is stopped is kept here alone; the owner's timers follow it.

#include "PagerGeometry.h"
#include "TabLook.h"

#include <optional>
#include <vector>

namespace zh::pager {

inline constexpr int TickInterval = 50; // milliseconds
inline constexpr int LevelStep = 20;
inline constexpr int HoverHold = 120; // where a finished fade-in rests
inline constexpr int HoverRest = -20; // where a finished fade-out rests

// How long after `now` a timer that last ticked at `lastTick` (both in ms) ticks next, keeping its beat.
constexpr qint64 msToNextBeat(qint64 lastTick, qint64 now)
{
    const qint64 since = now - lastTick;
    return since <= 0 ? TickInterval : (TickInterval - since % TickInterval) % TickInterval;
}

enum class Repaint {
    None,
    StripBand, // rows 0..25 across the pager
    Pager, // the whole pager outside its pages
};

enum class MouseButton { Left, Right, Middle };

// What one event asks of the owner, to be done in this order: stop the timers in stopTimers, park those in
// parkTimers, start those in startTimers (a parked one on its old beat: those also in resumeTimers), show the
// newly selected page if selectionChanged, and last repaint once, the widest of what the event's steps asked
// for (StripBand within Pager). The repaint comes last so that it paints the page switch as well.
struct StripEffects
{
    std::vector<int> startTimers; // tabs whose timer starts
    std::vector<int> resumeTimers; // of those, the ones parked until now: the first tick keeps the old beat
    std::vector<int> stopTimers; // tabs whose timer stops; a later start begins a beat of its own
    std::vector<int> parkTimers; // tabs whose timer stops for now; a later start keeps its beat
    Repaint repaint = Repaint::None;
    bool selectionChanged = false;
    int previousSelected = -1; // the page to hide first, when selectionChanged
};

enum class TimerState {
    Stopped,
    Running, // ticking every TickInterval
    Parked, // stopped on a tick while the hover holds; started again on the same beat
};

struct TabAnimation
{
    int hoverLevel = 0;
    int pressLevel = 0;
    int step = 0; // hover step, +20 rising or -20 falling
    AnimationMode mode = AnimationMode::Idle;
    TimerState timer = TimerState::Stopped;

    bool ticking() const { return timer == TimerState::Running; }
    // Faded in and holding with the pointer on the tab: nothing changes until the pointer goes.
    bool parked() const { return timer == TimerState::Parked; }
};

class TabStripState
{
public:
    TabStripState(int tabCount, int clientWidth);

    // Positions are in pager coordinates.
    StripEffects pointerMoved(QPoint pos);
    StripEffects pointerLeft();
    StripEffects buttonPressed(MouseButton button, QPoint pos);
    StripEffects buttonReleased(MouseButton button);
    // Selects `tab` as a left press on it would, for a screen reader's command.
    StripEffects select(int tab);
    // One timer tick of `tab`; a tick for a tab whose timer is not running does nothing.
    StripEffects tick(int tab);

    int tabCount() const { return int(m_tabs.size()); }
    int selected() const { return m_selected; }
    int hot() const { return m_hot; } // -1: none
    int pressed() const { return m_pressed; } // -1: none
    const TabAnimation& animation(int tab) const { return m_tabs.at(std::size_t(tab)); }
    // What chooseTabLook needs for this tab now.
    TabVisualState visualState(int tab) const;

private:
    TabAnimation& anim(int tab) { return m_tabs.at(std::size_t(tab)); }
    void startHover(int tab, int step, StripEffects& fx);
    void startPress(int tab, StripEffects& fx);
    void ensureTimer(int tab, StripEffects& fx);
    void stopTimer(int tab, StripEffects& fx);
    void wakeParked(StripEffects& fx);
    bool pointerWithin(int tab) const;
    int hitTest(QPoint pos) const;

    std::vector<TabAnimation> m_tabs;
    int m_clientWidth;
    int m_selected = 0;
    int m_hot = -1;
    int m_pressed = -1;
    std::optional<QPoint> m_pointer; // last known position inside the pager
};

} // namespace zh::pager
