// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The strip's mouse and animation rules, driven without widgets or timers.

#include "StripScript.h"

#include "TabAppearance.h"
#include "TabLook.h"
#include "TabStripState.h"

#include "PageDescription.h"

#include <QTest>

using namespace zh::pager;
using namespace zh::pager::test;

namespace {

// Checks TabStripState as a pure state machine, with no widgets or timers. Each event (pointer
// moves, leaves, button presses and releases, select and per-tab ticks) returns StripEffects
// naming the timers to start, stop or park, how much to repaint, and any change of selection.
// runScript and runEvent drive the state from short text commands, and traceTicks records the
// hover or press level after each repainting tick. chooseTabLook maps a tab's visualState to the
// colours it would show, which ties animation levels to what gets drawn. The traced hover fades
// step by 20 per tick, and the selected tab's press animation runs 20 to 100 before returning to
// Idle.
struct TickTrace
{
    QList<int> levels; // level after each repainting tick
    int quietTicks = 0; // ticks that repainted nothing before the trace ended
    // Set when a tick's stopTimers names exactly this tab.
    bool stopped = false;
};

// Ticks `tab` until its timer stops or it ticks without repainting (a hold or
// a finished press); records the levels shown.
TickTrace traceTicks(TabStripState& s, int tab, bool press = false)
{
    TickTrace t;
    // At most 20 ticks, which covers every trace in this file; the longest is seven ticks.
    for (int i = 0; i < 20 && s.animation(tab).ticking(); ++i) {
        const StripEffects fx = s.tick(tab);
        // Reads the press level when tracing a press, and the hover level otherwise.
        const int level = press ? s.animation(tab).pressLevel : s.animation(tab).hoverLevel;
        if (fx.stopTimers == std::vector<int>{tab})
            t.stopped = true;
        // A tick that repaints nothing ends the trace without recording its level. Two such ticks
        // are the one that parks at the hold (level 120) and the one that ends a press.
        if (fx.repaint == Repaint::None) {
            ++t.quietTicks;
            break;
        }
        // The stopping tick still repaints, so its level, such as a fade-out's final -20, is
        // recorded before the loop exits.
        t.levels << level;
        if (t.stopped)
            break;
    }
    return t;
}

QString tabName(int k)
{
    // Any negative index prints as none, so a failing compare reads clearly.
    return k < 0 ? QStringLiteral("none") : QString::number(k);
}

} // namespace

class TestPagerState : public QObject
{
    Q_OBJECT

private slots:
    void firstFadeIn();
    void holdParksTheTimer();
    void fadeOutEndsBelowZero();
    void laterFadeInTakesOneTickMore();
    void pressSettlesFromHotToSelected();
    void interruptedPressStartsFromHotNextTime();
    void selectedTabFadesItsOutlineAfterLeaving();
    void sweepLeavesIndependentTimers();
    void selectDoesWhatALeftPressDoes_data();
    void selectDoesWhatALeftPressDoes();
    void selectingTheSelectedTabDoesNothing_data();
    void selectingTheSelectedTabDoesNothing();
    void events_data();
    void events();
};

void TestPagerState::firstFadeIn()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    // Entering tab 2 makes it hot and asks for its timer.
    const StripEffects enter = s.pointerMoved(onTab(2));
    QCOMPARE(enter.startTimers, std::vector<int>{2});
    QCOMPARE(s.hot(), 2);

    const TickTrace t = traceTicks(s, 2);
    // Five repainting ticks of 20 each, then one quiet tick that sets the level to the hold value
    // of 120 and parks the timer.
    QCOMPARE(t.levels, (QList<int>{20, 40, 60, 80, 100}));
    QCOMPARE(t.quietTicks, 1);
    QCOMPARE(s.animation(2).hoverLevel, 120);

    // Holding under the pointer: the tick that reached the hold parked the timer, and moves on the tab keep it so.
    QVERIFY(!s.animation(2).ticking());
    QVERIFY(s.animation(2).parked());
    // Moves within the hot tab, such as 30 px right and 5 px up, or 40 px left of its middle,
    // neither repaint nor restart the parked timer.
    for (const QPoint p : {onTab(2), onTab(2) + QPoint(30, -5), onTab(2) - QPoint(40, 0)}) {
        const StripEffects fx = s.pointerMoved(p);
        QCOMPARE(fx.repaint, Repaint::None);
        QVERIFY(fx.startTimers.empty());
    }
    QCOMPARE(s.animation(2).hoverLevel, 120);
    QCOMPARE(s.hot(), 2);
}

void TestPagerState::holdParksTheTimer()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    s.pointerMoved(onTab(1));
    StripEffects fx;
    // Six ticks: five repainting steps reach 100, and the sixth reaches 120 and reports the park.
    for (int i = 0; i < 6; ++i)
        fx = s.tick(1);
    QCOMPARE(fx.parkTimers, std::vector<int>{1});
    QVERIFY(fx.stopTimers.empty());
    QCOMPARE(fx.repaint, Repaint::None);
    QCOMPARE(s.tick(1).repaint, Repaint::None); // a late tick of the parked timer changes nothing
    QCOMPARE(s.animation(1).hoverLevel, 120);
}

void TestPagerState::fadeOutEndsBelowZero()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, QStringLiteral("move 325,15; settle"));
    // x 390 lies in the gap between the third and fourth tabs, so no tab is hot and only the strip
    // band repaints.
    const StripEffects off = s.pointerMoved(QPoint(390, 15)); // gap after the third tab
    QCOMPARE(off.startTimers, std::vector<int>{2}); // the parked timer carries on
    QCOMPARE(off.repaint, Repaint::StripBand);
    QCOMPARE(s.hot(), -1);

    const TickTrace t = traceTicks(s, 2);
    // From the hold at 120, the fade drops by 20 per tick. The tick that reaches -20 stops the
    // timer and returns the tab to Idle.
    QCOMPARE(t.levels, (QList<int>{100, 80, 60, 40, 20, 0, -20}));
    QVERIFY(t.stopped);
    QCOMPARE(s.animation(2).mode, AnimationMode::Idle);
    QVERIFY(!s.animation(2).ticking());
    QCOMPARE(s.tick(2).repaint, Repaint::None); // a late tick of the discarded timer
}

void TestPagerState::laterFadeInTakesOneTickMore()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, QStringLiteral("move 325,15; settle; move 390,15; settle"));
    // A completed fade-out leaves -20, so the next fade-in starts one step lower and shows six
    // repainting levels instead of five.
    QCOMPARE(s.animation(2).hoverLevel, -20);
    const StripEffects again = s.pointerMoved(onTab(2));
    QCOMPARE(again.startTimers, std::vector<int>{2});
    const TickTrace t = traceTicks(s, 2);
    QCOMPARE(t.levels, (QList<int>{0, 20, 40, 60, 80, 100}));
    QCOMPARE(s.animation(2).hoverLevel, 120);
}

void TestPagerState::pressSettlesFromHotToSelected()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, QStringLiteral("move 325,15; settle"));
    const TabAppearance& a = helpPages()[2].tab;
    // Reference look for this state description. It is compared with what the tab shows right
    // after the press.
    const TabLook hot = chooseTabLook(a, {false, true, false, AnimationMode::Idle, 120, 0});

    // A left press on a hot tab selects it at once: selection moves from 0, the whole pager
    // repaints, and no tab is left pressed.
    const StripEffects press = s.buttonPressed(MouseButton::Left, onTab(2));
    QVERIFY(press.selectionChanged);
    QCOMPARE(press.previousSelected, 0);
    QCOMPARE(press.repaint, Repaint::Pager);
    QCOMPARE(press.startTimers, std::vector<int>{2}); // tab 2's parked timer carries on
    QCOMPARE(s.selected(), 2);
    QCOMPARE(s.pressed(), -1);

    // Right after the press, the tab still draws its hot colours with the hot outline.
    QList<TabLook> shown{chooseTabLook(a, s.visualState(2))};
    QCOMPARE(shown.front().upper.from, hot.upper.from);
    QCOMPARE(shown.front().lower.from, hot.lower.from);
    QCOMPARE(shown.front().lower.to, hot.lower.to);
    QCOMPARE(shown.front().outline, a.BorderColorHot);

    // Press levels climb from 20 to 100. The ending tick repaints nothing, resets pressLevel to 0,
    // and leaves hoverLevel untouched.
    const TickTrace t = traceTicks(s, 2, true);
    QCOMPARE(t.levels, (QList<int>{20, 40, 60, 80, 100}));
    QVERIFY(t.stopped);
    QCOMPARE(t.quietTicks, 1); // the ending tick repaints nothing
    QCOMPARE(s.animation(2).pressLevel, 0);
    QCOMPARE(s.animation(2).mode, AnimationMode::Idle);
    QCOMPARE(s.animation(2).hoverLevel, 120); // left as it was

    // The lower half's to-colour walks from (225, 211, 163) to the cream in five steps.
    TabStripState replay(HelpTabCount, PagerSize.width());
    runScript(replay, QStringLiteral("move 325,15; settle; press L 325,15"));
    QList<TColor> lowerTo{chooseTabLook(a, replay.visualState(2)).lower.to};
    for (int i = 0; i < 5; ++i) {
        replay.tick(2);
        lowerTo << chooseTabLook(a, replay.visualState(2)).lower.to;
    }
    QCOMPARE(lowerTo.front(), rgb(225, 211, 163));
    QCOMPARE(lowerTo.at(1), rgb(231, 220, 176));
    QCOMPARE(lowerTo.back(), rgb(255, 254, 230));
    const TabLook settled = chooseTabLook(a, s.visualState(2));
    QCOMPARE(settled.lower.to, rgb(255, 254, 230));
    QCOMPARE(settled.outline, a.BorderColorSelectedHot);
}

void TestPagerState::interruptedPressStartsFromHotNextTime()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    // Select tab 1 and leave it two steps into its press animation.
    runScript(s, QStringLiteral("move 196,15; press L 196,15; tick 1; tick 1; move 325,15; press L 325,15"));
    // Selecting tab 2 cuts short tab 1's press and puts its animation back into Hover mode.
    QCOMPARE(s.animation(1).mode, AnimationMode::Hover);
    // Selecting tab 1 again starts from the hot colours, not from where the cut-short press had
    // reached.
    runScript(s, QStringLiteral("move 196,15; press L 196,15"));
    QCOMPARE(s.selected(), 1);
    const TabAppearance& a = helpPages()[1].tab;
    const TabLook look = chooseTabLook(a, s.visualState(1));
    QCOMPARE(look.lower.to, a.ColorMirrorHotTo);
    QCOMPARE(look.outline, a.BorderColorHot);
}

void TestPagerState::selectedTabFadesItsOutlineAfterLeaving()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    const TabAppearance& a = helpPages()[0].tab;
    runScript(s, QStringLiteral("move 67,15; settle"));
    QCOMPARE(chooseTabLook(a, s.visualState(0)).outline, a.BorderColorSelectedHot);

    // Leaving the pager from the selected, held tab repaints the whole pager and keeps its timer
    // ticking.
    const StripEffects left = s.pointerLeft();
    QCOMPARE(left.repaint, Repaint::Pager);
    QCOMPARE(s.hot(), -1);
    QVERIFY(s.animation(0).ticking());
    // Still at the hold until the timer notices the pointer has gone.
    QCOMPARE(chooseTabLook(a, s.visualState(0)).outline, a.BorderColorSelectedHot);
    // This first tick only notices that the pointer is gone and repaints nothing. The fade then
    // runs from 100 down to -20, and the outline ends at BorderColorSelected.
    QCOMPARE(s.tick(0).repaint, Repaint::None);
    const TickTrace t = traceTicks(s, 0);
    QCOMPARE(t.levels, (QList<int>{100, 80, 60, 40, 20, 0, -20}));
    QCOMPARE(chooseTabLook(a, s.visualState(0)).outline, a.BorderColorSelected);

    // With its animation idle (after a completed press) the outline drops back at once.
    const TabAppearance& c = helpPages()[2].tab;
    TabStripState p(HelpTabCount, PagerSize.width());
    // The mode is checked as Idle before the leave, so no animation is running when the pointer
    // goes.
    runScript(p, QStringLiteral("move 325,15; settle; press L 325,15; settle; release"));
    QCOMPARE(p.animation(2).mode, AnimationMode::Idle);
    QCOMPARE(chooseTabLook(c, p.visualState(2)).outline, c.BorderColorSelectedHot);
    // With nothing ticking, leaving switches to the plain selected outline at once and starts no
    // timer.
    QCOMPARE(p.pointerLeft().repaint, Repaint::Pager);
    QCOMPARE(chooseTabLook(c, p.visualState(2)).outline, c.BorderColorSelected);
    QVERIFY(!p.animation(2).ticking());
}

void TestPagerState::sweepLeavesIndependentTimers()
{
    TabStripState s(HelpTabCount, PagerSize.width());
    QList<int> started;
    // Crosses the strip tab by tab, giving each tab one tick.
    for (int k = 0; k < 4; ++k) {
        for (int i : s.pointerMoved(onTab(k)).startTimers)
            started << i;
        s.tick(k); // a moment on each tab
    }
    for (int i : s.pointerLeft().startTimers)
        started << i;
    // Across the moves and the final leave, each tab's timer is started exactly once, in tab
    // order.
    QCOMPARE(started, (QList<int>{0, 1, 2, 3}));
    for (int k = 0; k < 4; ++k)
        QVERIFY(s.animation(k).ticking());

    // Ticking one tab leaves the others where they are.
    const int before = s.animation(1).hoverLevel;
    s.tick(3);
    QCOMPARE(s.animation(1).hoverLevel, before);

    QList<int> stopped;
    // Twenty rounds of ticks on every tab. Each stop is collected, and every tab must end Idle at
    // -20.
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 4; ++k) {
            for (int i : s.tick(k).stopTimers)
                stopped << i;
        }
    }
    // Sorted so the check concerns which tabs stopped, not the round in which each one did.
    std::sort(stopped.begin(), stopped.end());
    QCOMPARE(stopped, (QList<int>{0, 1, 2, 3}));
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(s.animation(k).mode, AnimationMode::Idle);
        QCOMPARE(s.animation(k).hoverLevel, -20);
    }
}

// A screen reader's selection and a left press on the same tab, from the same state, give the same
// effects and the same looks at every tick until every timer has stopped. The pointer is on the tab
// or out of the pager, as it is when a press lands on that tab.
void TestPagerState::selectDoesWhatALeftPressDoes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("tab");
    QTest::newRow("from rest") << "" << 2;
    QTest::newRow("pointer resting on it") << "move 325,15; settle" << 2;
    QTest::newRow("halfway into its hover fade") << "move 454,15; tick 3; tick 3" << 3;
    QTest::newRow("while another tab fades out") << "move 196,15; settle; leave; tick 1" << 3;
    QTest::newRow("a fade-in after an earlier fade") << "move 325,15; settle; leave; settle; move 325,15" << 2;
    // Tab 1's press is cut short by selecting tab 0, and the pointer then returns to tab 1.
    QTest::newRow("cutting short its own earlier press")
        << "move 196,15; press L 196,15; tick 1; move 67,15; press L 67,15; tick 0; move 196,15" << 1;
}

namespace {

// Flattens effects into text so that QCOMPARE shows exactly which field differs.
QString describe(const StripEffects& fx)
{
    auto list = [](const std::vector<int>& v) {
        QStringList s;
        for (int k : v)
            s << QString::number(k);
        return s.join(QLatin1Char(','));
    };
    return QStringLiteral("start[%1] stop[%2] park[%3] repaint %4 changed %5 previous %6")
        .arg(list(fx.startTimers), list(fx.stopTimers), list(fx.parkTimers))
        .arg(int(fx.repaint))
        .arg(fx.selectionChanged)
        .arg(fx.previousSelected);
}

// Lists the selected, hot and pressed indices, then for each tab
// index:mode/hoverLevel/step/pressLevel/ticking.
QString describe(const TabStripState& s)
{
    QString d = QStringLiteral("selected %1 hot %2 pressed %3;").arg(s.selected()).arg(s.hot()).arg(s.pressed());
    for (int k = 0; k < s.tabCount(); ++k) {
        const TabVisualState v = s.visualState(k);
        d += QStringLiteral(" %1:%2/%3/%4/%5/%6")
                 .arg(k)
                 .arg(int(v.mode))
                 .arg(v.hoverLevel)
                 .arg(s.animation(k).step)
                 .arg(v.pressLevel)
                 .arg(s.animation(k).ticking());
    }
    return d;
}

} // namespace

void TestPagerState::selectDoesWhatALeftPressDoes()
{
    QFETCH(QString, setup);
    QFETCH(int, tab);
    TabStripState pressed(HelpTabCount, PagerSize.width()), selected(HelpTabCount, PagerSize.width());
    runScript(pressed, setup);
    runScript(selected, setup);
    // Premise: the target tab is not already selected, otherwise select would do nothing.
    QVERIFY(selected.selected() != tab);

    // The same event on twin states must return identical effects and leave identical states.
    QCOMPARE(describe(selected.select(tab)), describe(pressed.buttonPressed(MouseButton::Left, onTab(tab))));
    QCOMPARE(describe(selected), describe(pressed));
    QCOMPARE(selected.selected(), tab);
    // Drawn first in the Hot colours, whatever the hover did before.
    const TabAppearance& a = helpPages()[std::size_t(tab)].tab;
    const TabLook first = chooseTabLook(a, selected.visualState(tab));
    QCOMPARE(first.lower.to, a.ColorMirrorHotTo);
    QCOMPARE(first.outline, a.BorderColorHot);

    QList<int> pressLevels;
    // Ticks every running timer on both states in lockstep for up to 40 rounds, comparing after
    // each tick. It collects the target tab's press levels while that tab is in Press mode.
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < selected.tabCount(); ++k) {
            if (!selected.animation(k).ticking())
                continue;
            QCOMPARE(describe(selected.tick(k)), describe(pressed.tick(k)));
            QCOMPARE(describe(selected), describe(pressed));
            if (k == tab && selected.animation(k).mode == AnimationMode::Press)
                pressLevels << selected.animation(k).pressLevel;
        }
    }
    // The selection's press runs its five steps, then the tab settles in Idle with the selected
    // lower colour.
    QCOMPARE(pressLevels, (QList<int>{20, 40, 60, 80, 100}));
    QCOMPARE(selected.animation(tab).mode, AnimationMode::Idle);
    QCOMPARE(selected.animation(tab).pressLevel, 0);
    QCOMPARE(chooseTabLook(a, selected.visualState(tab)).lower.to, a.ColorMirrorSelectedTo);
}

void TestPagerState::selectingTheSelectedTabDoesNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("from rest") << "";
    QTest::newRow("held under the pointer") << "move 67,15; settle";
    QTest::newRow("its outline fading in") << "move 67,15; tick 0";
    QTest::newRow("its outline fading out") << "move 67,15; settle; leave; tick 0";
    QTest::newRow("after a selection settled") << "select 2; settle";
}

void TestPagerState::selectingTheSelectedTabDoesNothing()
{
    QFETCH(QString, setup);
    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, setup);
    const QString before = describe(s);
    // The effects must equal a default StripEffects and the state description must stay unchanged,
    // whatever the animation was doing.
    const StripEffects fx = s.select(s.selected());
    QCOMPARE(describe(fx), describe(StripEffects{}));
    QCOMPARE(describe(s), before);
}

void TestPagerState::events_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("repaint");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("hot");
    QTest::addColumn<int>("pressed");

    // Repaint scopes are held as ints so they fit plain int columns.
    const int none = int(Repaint::None), band = int(Repaint::StripBand), pager = int(Repaint::Pager);
    // Tabs' middles: 67, 196, 325, 454 on row 15.
    QTest::newRow("onto a tab") << ""
                                << "move 196,15" << pager << 0 << 1 << -1;
    QTest::newRow("onto another tab") << "move 196,15"
                                      << "move 325,15" << pager << 0 << 2 << -1;
    QTest::newRow("within the hot tab") << "move 196,15"
                                        << "move 200,20" << none << 0 << 1 << -1;
    QTest::newRow("into a gap") << "move 196,15"
                                << "move 261,15" << band << 0 << -1 << -1;
    QTest::newRow("above the tabs") << "move 196,15"
                                    << "move 196,2" << band << 0 << -1 << -1;
    QTest::newRow("right of the last tab") << "move 454,15"
                                           << "move 522,15" << band << 0 << -1 << -1;
    // Moving from one gap to another with nothing hot needs no repaint.
    QTest::newRow("between gaps, nothing hot") << "move 261,15"
                                               << "move 131,10" << none << 0 << -1 << -1;
    QTest::newRow("leave from a tab") << "move 196,15"
                                      << "leave" << band << 0 << -1 << -1;
    QTest::newRow("leave from the selected tab") << "move 67,15"
                                                 << "leave" << pager << 0 << -1 << -1;
    QTest::newRow("leave from nowhere") << "move 261,15"
                                        << "leave" << none << 0 << -1 << -1;
    QTest::newRow("left press selects") << "move 196,15"
                                        << "press L 196,15" << pager << 1 << 1 << -1;
    QTest::newRow("right press selects") << "move 454,15"
                                         << "press R 454,15" << pager << 3 << 3 << -1;
    // A middle press marks the tab pressed but never selects it; only the strip band repaints.
    QTest::newRow("middle press never selects") << "move 196,15"
                                                << "press M 196,15" << band << 0 << 1 << 1;
    // A press on the selected tab leaves the selection where it was and marks that tab pressed.
    QTest::newRow("press on the selected tab") << "move 67,15"
                                               << "press L 67,15" << band << 0 << 0 << 0;
    QTest::newRow("right press on the selected tab") << "move 67,15"
                                                     << "press R 67,15" << band << 0 << 0 << 0;
    QTest::newRow("press in a gap") << "move 132,15"
                                    << "press L 132,15" << none << 0 << -1 << -1;
    QTest::newRow("press above a tab") << "move 196,2"
                                       << "press L 196,2" << none << 0 << -1 << -1;
    QTest::newRow("release ends the press") << "move 67,15; press L 67,15"
                                            << "release" << band << 0 << 0 << -1;
    // The left press already selected tab 1 without holding it, so the release has nothing to end.
    QTest::newRow("release with nothing pressed") << "move 196,15; press L 196,15"
                                                  << "release" << none << 1 << 1 << -1;
    QTest::newRow("moving onto another tab ends the press") << "move 67,15; press L 67,15"
                                                            << "move 196,15" << pager << 0 << 1 << -1;
    QTest::newRow("moving off the tabs ends the press") << "move 67,15; press L 67,15"
                                                        << "move 67,2" << band << 0 << -1 << -1;
    // Rows 26..29 lie in a tab's rectangle but under the page; a held button still brings the pointer there.
    QTest::newRow("down onto the page below the hot tab") << "move 196,15"
                                                          << "move 196,27" << band << 0 << -1 << -1;
    QTest::newRow("press on the page below a tab") << "move 196,15"
                                                   << "press R 196,27" << none << 0 << 1 << -1;
    QTest::newRow("a fade tick") << "move 196,15"
                                 << "tick 1" << band << 0 << 1 << -1;
    QTest::newRow("a press tick") << "move 196,15; press L 196,15"
                                  << "tick 1" << band << 1 << 1 << -1;
    QTest::newRow("select another tab") << "move 196,15"
                                        << "select 3" << pager << 3 << 1 << -1;
    QTest::newRow("select the selected tab") << "move 67,15"
                                             << "select 0" << none << 0 << 0 << -1;
    // Selecting another tab while tab 0 is held moves the selection but keeps tab 0 hot and
    // pressed.
    QTest::newRow("select while the selected tab is held") << "move 67,15; press L 67,15"
                                                           << "select 2" << pager << 2 << 0 << 0;
    // The out-of-range indices 4 and -1 are ignored with no repaint.
    QTest::newRow("select past the last tab") << ""
                                              << "select 4" << none << 0 << -1 << -1;
    QTest::newRow("select before the first tab") << ""
                                                 << "select -1" << none << 0 << -1 << -1;
    // Tab 3 has no running timer, so its tick changes nothing.
    QTest::newRow("tick of a tab without a timer") << "move 196,15"
                                                   << "tick 3" << none << 0 << 1 << -1;
}

void TestPagerState::events()
{
    QFETCH(QString, setup);
    QFETCH(QString, event);
    QFETCH(int, repaint);
    QFETCH(int, selected);
    QFETCH(int, hot);
    QFETCH(int, pressed);

    TabStripState s(HelpTabCount, PagerSize.width());
    runScript(s, setup);
    const int selectedBefore = s.selected();
    const StripEffects fx = runEvent(s, event);
    QCOMPARE(int(fx.repaint), repaint);
    QCOMPARE(s.selected(), selected);
    // selectionChanged must be set exactly when the selected index moved, and previousSelected is
    // checked only then.
    QCOMPARE(fx.selectionChanged, selected != selectedBefore);
    if (fx.selectionChanged)
        QCOMPARE(fx.previousSelected, selectedBefore);
    QCOMPARE(tabName(s.hot()), tabName(hot));
    QCOMPARE(tabName(s.pressed()), tabName(pressed));
}

QTEST_APPLESS_MAIN(TestPagerState)
#include "tst_pager_state.moc"
