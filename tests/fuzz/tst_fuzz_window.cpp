// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Random input on the real window, as the platform delivers it, with rules checked after every event.
// ZORVANE_FUZZ_SEED picks the run (a fixed one by default), ZORVANE_FUZZ_EVENTS its length. Time is
// virtual, so the tabs' fades run tick by tick at no cost and every run repeats exactly. A failure
// prints its seed and the shortest list of events found that still breaks the rule.

#include "Design.h"
#include "PageDescription.h"
#include "PagerGeometry.h"
#include "TAdvOfficePager.h"
#include "TabStripState.h"
#include "TestMain.h"
#include "Unit1.h"
#include "WindowVirtualTime.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>
#include <optional>
#include <qpa/qwindowsysteminterface.h>
#include <vector>

using namespace zh::pager;

namespace {

constexpr quint64 kDefaultSeed = 20240917;
constexpr int kDefaultEvents = 20000;
// The longest fade the rules allow after the pointer has gone: the selected tab, hot and just starting
// to fade in from -20 when the pointer leaves, rises to the hold (7 ticks), then falls to -20 (7 ticks).
constexpr int kLongestFadeMs = 14 * TickInterval;
constexpr int kShrinkBudgetMs = 60'000;

// splitmix64: the same numbers from a seed with any compiler and library.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    { }
    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

struct Step
{
    enum Kind { Move, Press, Release, DoubleClick, Wheel, Key, Wait, Rest };
    Kind kind = Wait;
    QPoint pos; // Move: window coordinates, possibly outside the window
    Qt::MouseButton button = Qt::NoButton;
    QPoint wheel; // angle delta
    int key = 0;
    Qt::KeyboardModifiers mods;
    int ms = 0;
};

QString describe(const Step& s)
{
    const auto buttonName = [](Qt::MouseButton b) {
        return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
    };
    switch (s.kind) {
    case Step::Move:
        return QStringLiteral("move %1,%2").arg(s.pos.x()).arg(s.pos.y());
    case Step::Press:
        return QStringLiteral("press %1").arg(QLatin1String(buttonName(s.button)));
    case Step::Release:
        return QStringLiteral("release %1").arg(QLatin1String(buttonName(s.button)));
    case Step::DoubleClick:
        return QStringLiteral("double-click %1").arg(QLatin1String(buttonName(s.button)));
    case Step::Wheel:
        return QStringLiteral("wheel %1,%2").arg(s.wheel.x()).arg(s.wheel.y());
    case Step::Key:
        return QStringLiteral("key %1").arg(QKeySequence(QKeyCombination(s.mods, Qt::Key(s.key))).toString());
    case Step::Wait:
        return QStringLiteral("wait %1 ms").arg(s.ms);
    case Step::Rest:
        return QStringLiteral("rest outside %1 ms").arg(s.ms);
    }
    return {};
}

constexpr QSize kWindow = PagerSize;

QPoint tabPoint(Random& r, int k)
{
    const QRect hit = tabHitRect(k);
    switch (r.below(4)) {
    case 0:
        return hit.center();
    case 1: // an edge or a corner of the hit rectangle
        return QPoint(r.chance(50) ? hit.left() : hit.right(), r.chance(50) ? hit.top() : hit.bottom());
    default:
        return QPoint(r.between(hit.left(), hit.right()), r.between(hit.top(), hit.bottom()));
    }
}

// Strip band rows that belong to no tab: above the tabs, the gaps, the margins.
QPoint offTabPoint(Random& r)
{
    switch (r.below(3)) {
    case 0:
        return QPoint(r.between(0, kWindow.width() - 1), r.between(0, TabsTop - 1));
    case 1: {
        const int k = r.below(HelpTabCount - 1);
        return QPoint(r.between(tabRight(k), tabLeft(k + 1) - 1), r.between(0, TabSettings::Height - 1));
    }
    default:
        return QPoint(r.chance(50) ? r.between(0, tabLeft(0) - 1) : r.between(tabRight(HelpTabCount - 1), 530),
            r.between(0, TabSettings::Height - 1));
    }
}

QPoint pagePoint(Random& r)
{
    const QRect page = pageRect(PagerSize);
    return QPoint(r.between(page.left(), page.right()), r.between(page.top(), page.bottom()));
}

// The pager's own pixels beside and below the pages.
QPoint pagerEdgePoint(Random& r)
{
    if (r.chance(50))
        return QPoint(r.chance(50) ? 0 : kWindow.width() - 1, r.between(26, kWindow.height() - 1));
    return QPoint(r.between(0, kWindow.width() - 1), r.between(727, kWindow.height() - 1));
}

QPoint outsidePoint(Random& r)
{
    switch (r.below(4)) {
    case 0:
        return QPoint(r.between(-40, -1), r.between(-40, 770));
    case 1:
        return QPoint(r.between(kWindow.width(), 570), r.between(-40, 770));
    case 2:
        return QPoint(r.between(-40, 570), r.between(-40, -1));
    default:
        return QPoint(r.between(-40, 570), r.between(kWindow.height(), 770));
    }
}

Qt::MouseButton anyButton(Random& r)
{
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    return buttons[r.below(3)];
}

Step randomKey(Random& r)
{
    struct K
    {
        int key;
        Qt::KeyboardModifiers mods;
    };
    static const K keys[] = {{Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Tab, Qt::ControlModifier}, {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, {}}, {Qt::Key_Right, {}}, {Qt::Key_Up, {}}, {Qt::Key_Down, {}}, {Qt::Key_Home, {}},
        {Qt::Key_End, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Left, Qt::AltModifier},
        {Qt::Key_Space, {}}, {Qt::Key_Return, {}}, {Qt::Key_Escape, {}}, {Qt::Key_F1, {}}, {Qt::Key_Menu, {}}};
    Step s;
    s.kind = Step::Key;
    if (r.chance(35)) {
        s.key = Qt::Key_A + r.below(26); // Alt with a letter
        s.mods = Qt::AltModifier;
    } else {
        const K& k = keys[r.below(int(std::size(keys)))];
        s.key = k.key;
        s.mods = k.mods;
    }
    return s;
}

std::vector<Step> generate(quint64 seed, int count)
{
    Random r(seed);
    std::vector<Step> steps;
    steps.reserve(std::size_t(count) + 1);
    while (int(steps.size()) < count) {
        Step s;
        const int roll = r.below(100);
        if (roll < 22) {
            s.kind = Step::Move;
            s.pos = tabPoint(r, r.below(HelpTabCount));
        } else if (roll < 30) {
            s.kind = Step::Move;
            s.pos = offTabPoint(r);
        } else if (roll < 38) {
            s.kind = Step::Move;
            s.pos = pagePoint(r);
        } else if (roll < 41) {
            s.kind = Step::Move;
            s.pos = pagerEdgePoint(r);
        } else if (roll < 46) {
            s.kind = Step::Move; // with no button down, the pointer leaves the window
            s.pos = outsidePoint(r);
        } else if (roll < 57) {
            s.kind = Step::Press;
            s.button = anyButton(r);
        } else if (roll < 67) {
            s.kind = Step::Release;
            s.button = anyButton(r);
        } else if (roll < 70) {
            s.kind = Step::DoubleClick;
            s.button = anyButton(r);
        } else if (roll < 74) {
            s.kind = Step::Wheel;
            const int d = r.chance(50) ? 120 : -120;
            s.wheel = r.chance(80) ? QPoint(0, d) : QPoint(d, 0);
            s.mods = r.chance(20) ? Qt::ControlModifier : Qt::NoModifier;
        } else if (roll < 82) {
            s = randomKey(r);
        } else if (roll < 96) {
            s.kind = Step::Wait;
            s.ms = r.between(1, 60);
        } else if (roll < 99) {
            s.kind = Step::Wait;
            s.ms = r.between(60, 500);
        } else {
            s.kind = Step::Rest;
            s.ms = kLongestFadeMs;
        }
        steps.push_back(s);
    }
    Step last;
    last.kind = Step::Rest;
    last.ms = kLongestFadeMs;
    steps.push_back(last);
    return steps;
}

// What a run went through, to tell that it reached the states that matter.
struct Coverage
{
    int switches = 0;
    int switchesTo[HelpTabCount] = {};
    int mostFading = 0;
    int rests = 0;
    int fadingIn = 0; // steps ending with a tab other than the selected one fading in
    int fadingOut = 0; // ... fading out
    int outlineFading = 0; // ... the selected tab's outline fading
    int settling = 0; // ... a new selection settling from Hot to Selected
    int holding = 0; // ... a tab holding its hover under the pointer
    int heldDown = 0; // ... the selected tab pressed

    // The states a run must reach for its rules to have been tried; empty when it reached them all.
    QStringList missed() const
    {
        QStringList m;
        for (int k = 0; k < HelpTabCount; ++k)
            if (switchesTo[k] == 0)
                m << QStringLiteral("a switch to page %1").arg(k);
        const std::pair<int, const char*> seen[] = {{fadingIn, "a tab fading in"}, {fadingOut, "a tab fading out"},
            {outlineFading, "the selected outline fading"}, {settling, "a selection settling"},
            {holding, "a hover held"}, {heldDown, "the selected tab held down"}, {rests, "a rest"},
            {mostFading >= 3, "three tabs fading at once"}};
        for (const auto& [count, what] : seen)
            if (count == 0)
                m << QLatin1String(what);
        return m;
    }
};

// One window and the pointer's story with it, driven the way the X11 platform plugin drives Qt: a pointer
// entering or leaving, moves, presses and releases at the pointer, and, while a button is down, moves
// outside the window that still reach it (the implicit grab), with the leave coming at the last release.
class Session
{
public:
    Session()
        : m_form(makeVirtualTimeWindow())
    {
        m_form->show();
        m_clock->settle();
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            qFatal("the window was never exposed");
        m_window = m_form->windowHandle();
        // A known start, whatever earlier sessions left behind: the pointer outside, far from any spot a
        // step names, so that no first move is taken for "no movement".
        mouse(QPoint(-1000, -1000), Qt::NoButton, QEvent::MouseMove);
        QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(m_window);
        m_clock->settle();
    }

    ~Session()
    {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            release(b);
        if (m_entered)
            leave();
        m_form.reset();
        m_clock->advance(10'000); // no double click or fade reaches into the next session
    }

    // Performs the step; returns the first rule it broke.
    std::optional<QString> apply(const Step& s)
    {
        const int selectedBefore = pager()->activePageIndex();
        const bool buttonsFree = m_held == Qt::NoButton;
        const QPoint at = m_pos;
        switch (s.kind) {
        case Step::Move:
            move(s.pos);
            break;
        case Step::Press:
            press(s.button);
            break;
        case Step::Release:
            release(s.button);
            break;
        case Step::DoubleClick:
            if (!(m_held & s.button)) {
                press(s.button);
                release(s.button);
                press(s.button);
                release(s.button);
            }
            break;
        case Step::Wheel:
            if (m_entered) {
                QWindowSystemInterface::handleWheelEvent(
                    m_window, ulong(m_clock->now()), m_pos, m_window->mapToGlobal(m_pos), QPoint(), s.wheel, s.mods);
                m_clock->settle();
            }
            break;
        case Step::Key:
            QTest::keyClick(m_window, Qt::Key(s.key), s.mods);
            m_clock->settle();
            break;
        case Step::Wait:
            m_clock->advance(s.ms);
            break;
        case Step::Rest:
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                release(b);
            if (m_entered)
                leave();
            m_clock->advance(s.ms);
            break;
        }

        if (auto broken = checkAlways())
            return broken;
        const int selected = pager()->activePageIndex();
        record(selected, selectedBefore, s);
        const bool selects = (s.kind == Step::Press || s.kind == Step::DoubleClick) && s.button != Qt::MiddleButton;
        if (!selects && selected != selectedBefore)
            return QStringLiteral("the page changed from %1 to %2 without a press").arg(selectedBefore).arg(selected);
        if (selects && buttonsFree && m_entered && m_window->geometry().contains(m_window->mapToGlobal(at))) {
            for (int k = 0; k < HelpTabCount; ++k)
                if (tabHitRect(k).contains(at) && selected != k)
                    return QStringLiteral("a press on tab %1 left page %2 shown").arg(k).arg(selected);
        }
        // With no button down, Qt delivers every move (with one down it may drop moves and releases: the grab
        // rules of chorded presses), so after one the hot tab is the one under the pointer and none is pressed.
        if (s.kind == Step::Move && m_held == Qt::NoButton) {
            int under = -1;
            for (int k = 0; k < HelpTabCount; ++k)
                if (m_entered && tabHitRect(k).contains(m_pos))
                    under = k;
            if (pager()->stripState().hot() != under)
                return QStringLiteral("tab %1 is hot with the pointer at %2,%3")
                    .arg(pager()->stripState().hot())
                    .arg(m_pos.x())
                    .arg(m_pos.y());
            if (pager()->stripState().pressed() >= 0)
                return QStringLiteral("tab %1 stays pressed with every button up").arg(pager()->stripState().pressed());
        }
        if (s.kind == Step::Key && QApplication::focusWidget())
            return QStringLiteral("%1 took the keyboard focus").arg(QApplication::focusWidget()->objectName());
        if (s.kind == Step::Rest) {
            const TabStripState& st = pager()->stripState();
            if (st.hot() >= 0 || st.pressed() >= 0)
                return QStringLiteral("at rest outside: tab %1 hot, tab %2 pressed").arg(st.hot()).arg(st.pressed());
            if (pager()->runningTimers() > 0)
                return QStringLiteral("at rest outside for %1 ms: %2 timers still run")
                    .arg(s.ms)
                    .arg(pager()->runningTimers());
        }
        return std::nullopt;
    }

    const Coverage& coverage() const { return m_coverage; }
    TAdvOfficePager* pager() const { return m_form->AdvOfficePager1; }

private:
    void record(int selected, int selectedBefore, const Step& s)
    {
        Coverage& c = m_coverage;
        if (selected != selectedBefore) {
            ++c.switches;
            ++c.switchesTo[selected];
        }
        c.mostFading = std::max(c.mostFading, pager()->runningTimers());
        c.rests += s.kind == Step::Rest;
        const TabStripState& st = pager()->stripState();
        c.heldDown += st.pressed() == st.selected();
        for (int k = 0; k < st.tabCount(); ++k) {
            const TabAnimation& a = st.animation(k);
            if (a.parked()) {
                ++c.holding;
            } else if (a.mode == AnimationMode::Press) {
                ++c.settling;
            } else if (a.mode == AnimationMode::Hover && a.ticking()) {
                if (k == st.selected())
                    ++c.outlineFading;
                else
                    ++(a.step > 0 ? c.fadingIn : c.fadingOut);
            }
        }
    }

    std::optional<QString> checkAlways() const
    {
        const TAdvOfficePager* p = pager();
        const TabStripState& st = p->stripState();
        int visible = 0;
        for (int k = 0; k < p->pageCount(); ++k)
            visible += p->page(k)->isVisible();
        if (visible != 1 || !p->activePage()->isVisible())
            return QStringLiteral("%1 pages visible, selected %2 %3")
                .arg(visible)
                .arg(st.selected())
                .arg(p->activePage()->isVisible() ? "shown" : "hidden");

        int withTimer = 0;
        for (int k = 0; k < st.tabCount(); ++k) {
            const TabAnimation& a = st.animation(k);
            withTimer += a.ticking();
            if (a.ticking() && a.mode == AnimationMode::Idle)
                return QStringLiteral("tab %1: a timer but idle").arg(k);
            // Only a fade-in held under the pointer rests without its timer. (With a button down Qt may drop
            // moves, so where the pointer is then is the viewer's guess.)
            const bool under = m_entered && tabHitRect(k).contains(m_pos);
            if (a.parked() && (a.hoverLevel != HoverHold || a.step <= 0 || (m_held == Qt::NoButton && !under)))
                return QStringLiteral("tab %1 parked at level %2, step %3, pointer %4 it")
                    .arg(k)
                    .arg(a.hoverLevel)
                    .arg(a.step)
                    .arg(under ? "on" : "off");
            if (a.hoverLevel < HoverRest || a.hoverLevel > HoverHold || a.pressLevel < 0 || a.pressLevel > 120)
                return QStringLiteral("tab %1: hover level %2, press level %3")
                    .arg(k)
                    .arg(a.hoverLevel)
                    .arg(a.pressLevel);
        }
        const int live = m_clock->qtimersWithIntervalUpTo(TickInterval);
        if (p->runningTimers() != withTimer || live != withTimer)
            return QStringLiteral("%1 tabs animate, the pager runs %2 timers, %3 tick timers exist")
                .arg(withTimer)
                .arg(p->runningTimers())
                .arg(live);

        return std::nullopt;
    }

    void mouse(QPoint pos, Qt::MouseButton button, QEvent::Type type)
    {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            m_window, ulong(m_clock->now()), pos, m_window->mapToGlobal(pos), m_held, button, type);
        m_clock->settle();
    }

    bool inWindow(QPoint pos) const { return QRect(QPoint(), kWindow).contains(pos); }

    void leave()
    {
        QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(m_window);
        m_entered = false;
        m_clock->settle();
    }

    void move(QPoint pos)
    {
        if (m_held == Qt::NoButton) {
            if (!inWindow(pos)) {
                if (m_entered)
                    leave();
                m_pos = pos;
                return;
            }
            if (!m_entered) {
                QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::SynchronousDelivery>(
                    m_window, pos, m_window->mapToGlobal(pos));
                m_entered = true;
            }
        }
        m_pos = pos;
        mouse(pos, Qt::NoButton, QEvent::MouseMove);
    }

    void press(Qt::MouseButton b)
    {
        if (!m_entered || (m_held & b))
            return; // the press lands on another window, or the button is already down
        m_held |= b;
        mouse(m_pos, b, QEvent::MouseButtonPress);
    }

    void release(Qt::MouseButton b)
    {
        if (!(m_held & b))
            return;
        m_held &= ~b;
        mouse(m_pos, b, QEvent::MouseButtonRelease);
        if (m_held == Qt::NoButton && !inWindow(m_pos))
            leave(); // the grab ends with the pointer elsewhere
    }

    VirtualTimeDispatcher* m_clock = VirtualTimeDispatcher::instance();
    std::unique_ptr<TForm1> m_form;
    QWindow* m_window = nullptr;
    Qt::MouseButtons m_held;
    bool m_entered = false;
    QPoint m_pos{-1000, -1000};
    Coverage m_coverage;
};

struct Failure
{
    std::size_t step;
    QString rule;
};

std::optional<Failure> replay(const std::vector<Step>& steps, Coverage* coverage = nullptr)
{
    Session session;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (auto broken = session.apply(steps[i]))
            return Failure{i, *broken};
    if (coverage)
        *coverage = session.coverage();
    return std::nullopt;
}

// Deletes chunks of steps, large ones first, as long as the run still fails; stops at the budget.
std::vector<Step> shrink(std::vector<Step> steps, const QElapsedTimer& clock)
{
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        bool removed = true;
        while (removed && clock.elapsed() < kShrinkBudgetMs) {
            removed = false;
            for (std::size_t start = 0; start < steps.size() && clock.elapsed() < kShrinkBudgetMs;) {
                std::vector<Step> candidate(steps.begin(), steps.begin() + std::ptrdiff_t(start));
                candidate.insert(candidate.end(), steps.begin() + std::ptrdiff_t(std::min(start + chunk, steps.size())),
                    steps.end());
                if (const auto failure = replay(candidate)) {
                    candidate.resize(failure->step + 1); // nothing after the failure matters
                    steps = std::move(candidate);
                    removed = true;
                } else {
                    start += chunk;
                }
            }
        }
        if (chunk == 1)
            break;
    }
    return steps;
}

quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("ZORVANE_FUZZ_SEED").toULongLong(&ok, 0);
    return ok ? seed : kDefaultSeed;
}

int eventsFromEnvironment()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("ZORVANE_FUZZ_EVENTS", &ok);
    return ok && events > 0 ? events : kDefaultEvents;
}

} // namespace

class FuzzWindow : public QObject
{
    Q_OBJECT

private slots:
    // A button held from a gap in the strip carries the pointer down onto the page, into the rows that a tab's
    // rectangle reaches below the band. The pager still gets the pointer there (the grab), but the page covers
    // those rows: a second button pressed there selects nothing, and no tab is hot.
    void pageRowsBelowATabAreNoTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        for (int k = 1; k < HelpTabCount; ++k) {
            QTest::addRow("tab %d, the page's first row", k) << k << design::pageBox().top();
            QTest::addRow("tab %d, the tab's last row", k) << k << design::tabsTop() + design::stripHeight() - 1;
        }
    }
    void pageRowsBelowATabAreNoTab()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        const QRect designedTab(design::tabLeft(tab), design::tabsTop(), design::tabWidth(), design::stripHeight());
        const QPoint gap(design::tabLeft(tab) - 2, design::stripHeight() / 2);
        const QPoint below(designedTab.center().x(), row);
        QVERIFY(designedTab.contains(below) && design::pageBox().contains(below));

        Session session;
        const auto step = [](Step::Kind kind, QPoint pos = {}, Qt::MouseButton button = Qt::NoButton) {
            Step s;
            s.kind = kind;
            s.pos = pos;
            s.button = button;
            return s;
        };
        for (const Step& s : {step(Step::Move, gap), step(Step::Press, {}, Qt::LeftButton), step(Step::Move, below),
                 step(Step::Press, {}, Qt::RightButton)}) {
            if (const auto broken = session.apply(s))
                QFAIL(qPrintable(*broken));
        }
        QCOMPARE(session.pager()->activePageIndex(), 0);
        QCOMPARE(session.pager()->stripState().hot(), -1);
        QCOMPARE(session.pager()->stripState().pressed(), -1);
    }

    // Shortest lists the random runs found (seeds 4 and 5): a button held on a page, the pointer carried over
    // the strip, a second button pressed there. The strip must neither take that press nor lose the pointer
    // when the grab ends over a tab.
    void chordedPressesFromAPage_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("grab ends on a tab")
            << "move 22,208; press L; move 387,25; press R; release R; move 5,4; release L; move 5,4";
        QTest::newRow("grab ends on the page") << "move 387,25; press L; rest 700; move 375,590; press R; move 6,14; "
                                                  "press L; move 314,21; press M; wait 356; release R; move 34,82; "
                                                  "release L; release M";
    }
    void chordedPressesFromAPage()
    {
        QFETCH(QString, script);
        std::vector<Step> steps;
        for (const QString& item : script.split(u';', Qt::SkipEmptyParts)) {
            const QStringList w = item.split(u' ', Qt::SkipEmptyParts);
            Step s;
            const auto button = [](const QString& b) {
                return b == u"L" ? Qt::LeftButton : b == u"R" ? Qt::RightButton : Qt::MiddleButton;
            };
            if (w[0] == u"move") {
                s.kind = Step::Move;
                s.pos = QPoint(w[1].section(u',', 0, 0).toInt(), w[1].section(u',', 1, 1).toInt());
            } else if (w[0] == u"press" || w[0] == u"release") {
                s.kind = w[0] == u"press" ? Step::Press : Step::Release;
                s.button = button(w[1]);
            } else {
                s.kind = w[0] == u"rest" ? Step::Rest : Step::Wait;
                s.ms = w[1].toInt();
            }
            steps.push_back(s);
        }
        if (const auto failure = replay(steps))
            QFAIL(qPrintable(QStringLiteral("after %1: %2").arg(describe(steps[failure->step]), failure->rule)));
    }

    void randomInputKeepsTheRules()
    {
        const quint64 seed = seedFromEnvironment();
        const int events = eventsFromEnvironment();
        const std::vector<Step> steps = generate(seed, events);
        const qint64 ticksBefore = VirtualTimeDispatcher::instance()->qtimerFirings(TickInterval);
        Coverage coverage;
        const auto failure = replay(steps, &coverage);
        if (!failure) {
            const qint64 ticks = VirtualTimeDispatcher::instance()->qtimerFirings(TickInterval) - ticksBefore;
            qInfo("seed %llu: %zu events, %d page switches, %lld ticks, up to %d tabs fading at once, %d rests", seed,
                steps.size(), coverage.switches, ticks, coverage.mostFading, coverage.rests);
            qInfo("steps ending with a tab fading in %d, fading out %d, the selected outline fading %d, a selection "
                  "settling %d, a hover held %d, the selected tab held down %d",
                coverage.fadingIn, coverage.fadingOut, coverage.outlineFading, coverage.settling, coverage.holding,
                coverage.heldDown);
            // Rules kept by a run that never reached their states prove nothing: a run shorter than the default
            // may miss some, one of the default length must not.
            const QStringList missed = coverage.missed();
            if (!missed.isEmpty() && events >= kDefaultEvents)
                QFAIL(qPrintable(QStringLiteral("seed %1 never reached: %2").arg(seed).arg(missed.join(", "))));
            QVERIFY(ticks > 0);
            return;
        }

        QElapsedTimer clock;
        clock.start();
        std::vector<Step> prefix(steps.begin(), steps.begin() + std::ptrdiff_t(failure->step + 1));
        const std::vector<Step> shortest = shrink(prefix, clock);
        const auto again = replay(shortest);
        QString report = QStringLiteral("seed %1 (ZORVANE_FUZZ_SEED=%1 repeats it): after event %2 of %3: %4\n")
                             .arg(seed)
                             .arg(failure->step + 1)
                             .arg(steps.size())
                             .arg(failure->rule);
        report += QStringLiteral("shortest failing list found (%1 events%2), ending in: %3\n")
                      .arg(shortest.size())
                      .arg(clock.elapsed() >= kShrinkBudgetMs ? ", search cut short" : "")
                      .arg(again ? again->rule : QStringLiteral("no failure on replay"));
        for (const Step& s : shortest)
            report += QStringLiteral("  %1\n").arg(describe(s));
        QFAIL(qPrintable(report));
    }
};

ZH_TEST_MAIN(FuzzWindow)
#include "tst_fuzz_window.moc"
