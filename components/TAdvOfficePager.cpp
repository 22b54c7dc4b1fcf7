// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TAdvOfficePager.h"

#include "FontDesc.h"
#include "PagerPainting.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <optional>

using namespace zh::pager;

namespace {

std::optional<MouseButton> buttonOf(const QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

qint64 steadyClock()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

void TAdvOfficePager::setClock(Clock clock)
{
    m_clock = clock ? clock : steadyClock;
}

TAdvOfficePage::TAdvOfficePage(TAdvOfficePager* pager, const QString& name, const QString& caption,
    const TabAppearance& tabAppearance, const PageAppearance& pageAppearance)
    : QWidget(pager)
    , m_caption(caption)
    , m_tabAppearance(tabAppearance)
    , m_pageAppearance(pageAppearance)
    , m_captionFont(makeFont(tabAppearance.Font))
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    // Paints all of itself, so the pager need not paint beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(zh::pager::pageRect(pager->size()));
    hide();
}

void TAdvOfficePage::paintEvent(QPaintEvent*)
{
    auto* pager = static_cast<TAdvOfficePager*>(parentWidget());
    const bool selected = pager->activePage() == this;
    QPainter painter(this);
    paintPageSurface(
        painter, size(), m_pageAppearance, selected ? std::optional(pageJoin(pager->activePageIndex())) : std::nullopt);
}

void TAdvOfficePage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TAdvOfficePage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TAdvOfficePage::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TAdvOfficePage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

TAdvOfficePager::TAdvOfficePager(QWidget* parent, const QString& name, const QRect& box)
    : QWidget(parent)
    , m_state(0, box.width())
    , m_clock(steadyClock)
{
    setObjectName(name);
    setGeometry(box);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // After a page switch under a chorded press Qt may send the leave to the window alone.
    if (parent)
        parent->window()->installEventFilter(this);
}

TAdvOfficePager::~TAdvOfficePager() = default;

void TAdvOfficePager::addPage(TAdvOfficePage* page)
{
    const int tab = pageCount();
    m_pages.push_back(page);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, tab] { tick(tab); });
    m_timers.push_back({timer});
    m_state = TabStripState(pageCount(), width());
    page->installEventFilter(this);
    // The first page is shown as it joins; the later ones wait hidden until selected.
    if (pageCount() == 1)
        showSelected(-1);
}

int TAdvOfficePager::runningTimers() const
{
    int running = 0;
    for (const TabTimer& t : m_timers)
        running += t.timer->isActive();
    return running;
}

void TAdvOfficePager::selectPage(int index)
{
    apply(m_state.select(index));
}

void TAdvOfficePager::showSelected(int previous)
{
    if (previous >= 0)
        page(previous)->hide();
    activePage()->show();
    activePage()->raise();

    // Screen readers hear of it from what describes the pager to them.
    emit pageSwitched(previous, activePageIndex());
}

void TAdvOfficePager::tick(int tab)
{
    TabTimer& t = m_timers.at(std::size_t(tab));
    t.lastTick = m_clock();
    if (t.timer->interval() != TickInterval)
        t.timer->setInterval(TickInterval); // back on the beat: from here on, every tick interval
    apply(m_state.tick(tab));
}

// In the order StripEffects gives.
void TAdvOfficePager::apply(const StripEffects& effects)
{
    for (int k : effects.stopTimers)
        m_timers.at(std::size_t(k)).timer->stop();
    for (int k : effects.parkTimers)
        m_timers.at(std::size_t(k)).timer->stop(); // parked on the tick being handled now
    for (int k : effects.startTimers) {
        TabTimer& t = m_timers.at(std::size_t(k));
        const bool resume
            = std::find(effects.resumeTimers.begin(), effects.resumeTimers.end(), k) != effects.resumeTimers.end();
        t.timer->start(resume ? int(msToNextBeat(t.lastTick, m_clock())) : TickInterval);
    }
    if (effects.selectionChanged)
        showSelected(effects.previousSelected);
    switch (effects.repaint) {
    case Repaint::None:
        break;
    case Repaint::StripBand:
        update(stripBand(width()));
        break;
    case Repaint::Pager:
        update();
        break; // the pages are opaque, so this leaves them be
    }
}

bool TAdvOfficePager::event(QEvent* event)
{
    // Coming back at the very spot it left (a window closing over the pager), the pointer brings no move.
    if (event->type() == QEvent::Enter)
        apply(m_state.pointerMoved(static_cast<QEnterEvent*>(event)->position().toPoint()));
    if (event->type() == QEvent::Leave)
        apply(m_state.pointerLeft());
    return QWidget::event(event);
}

bool TAdvOfficePager::eventFilter(QObject* watched, QEvent* event)
{
    // A page is a window of its own to the pointer: moving onto it leaves the pager.
    if (event->type() == QEvent::Enter && watched->parent() == this)
        apply(m_state.pointerLeft());
    // A page's grab ends where the pointer now is. Over the strip that brings the pager no move (Qt sends the
    // enter to no widget, the pager being the page's parent), so the release tells it.
    if (event->type() == QEvent::MouseButtonRelease && watched->parent() == this
        && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        const QPoint at
            = static_cast<QWidget*>(watched)->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (rect().contains(at) && !pageRect(size()).contains(at))
            apply(m_state.pointerMoved(at));
    }
    if (event->type() == QEvent::Leave && watched == window())
        apply(m_state.pointerLeft());
    return QWidget::eventFilter(watched, event);
}

void TAdvOfficePager::paintEvent(QPaintEvent*)
{
    std::vector<StripTab> tabs;
    tabs.reserve(m_pages.size());
    for (int k = 0; k < pageCount(); ++k)
        tabs.push_back(
            resolveStripTab(m_state, k, page(k)->tabAppearance(), page(k)->caption(), page(k)->captionFont()));
    QPainter painter(this);
    paintStrip(painter, rect(), tabs);
}

void TAdvOfficePager::mouseMoveEvent(QMouseEvent* event)
{
    // Qt drops some releases of chorded presses; a move with every button up ends the press all the same.
    if (event->buttons() == Qt::NoButton && m_state.pressed() >= 0)
        apply(m_state.buttonReleased(MouseButton::Left));
    apply(m_state.pointerMoved(event->position().toPoint()));
}

void TAdvOfficePager::mousePressEvent(QMouseEvent* event)
{
    if (const auto button = buttonOf(event))
        apply(m_state.buttonPressed(*button, event->position().toPoint()));
}

void TAdvOfficePager::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is no more than its second press.
    mousePressEvent(event);
}

void TAdvOfficePager::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto button = buttonOf(event))
        apply(m_state.buttonReleased(*button));
}
