// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The tab pager: a strip of tabs across the top and, below it, the selected page. The rules for
// the pointer, presses and the tabs' fades live in TabStripState; this is the glue between Qt's
// events, that state, one timer per tab, and the painting functions.

#include "TabAppearance.h"
#include "TabStripState.h"

#include <QFont>
#include <QWidget>
#include <vector>

class QTimer;
class TAdvOfficePager;

class TAdvOfficePage : public QWidget
{
    Q_OBJECT

public:
    TAdvOfficePage(TAdvOfficePager* pager, const QString& name, const QString& caption,
        const zh::pager::TabAppearance& tabAppearance, const zh::pager::PageAppearance& pageAppearance);

    QString caption() const { return m_caption; }
    const QFont& captionFont() const { return m_captionFont; }
    const zh::pager::TabAppearance& tabAppearance() const { return m_tabAppearance; }
    const zh::pager::PageAppearance& pageAppearance() const { return m_pageAppearance; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A page is a window of its own to the pointer: what it is sent stays with it, never reaching the strip.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    zh::pager::TabAppearance m_tabAppearance;
    zh::pager::PageAppearance m_pageAppearance;
    QFont m_captionFont;
};

class TAdvOfficePager : public QWidget
{
    Q_OBJECT

public:
    TAdvOfficePager(QWidget* parent, const QString& name, const QRect& box);
    ~TAdvOfficePager() override;

    // Pages join the strip in tab order; the first one added is selected.
    void addPage(TAdvOfficePage* page);
    int pageCount() const { return int(m_pages.size()); }
    TAdvOfficePage* page(int index) const { return m_pages.at(std::size_t(index)); }
    int activePageIndex() const { return m_state.selected(); }
    TAdvOfficePage* activePage() const { return m_pages.empty() ? nullptr : page(activePageIndex()); }

    // What a left press on the page's tab does, for a screen reader's command.
    void selectPage(int index);

    const zh::pager::TabStripState& stripState() const { return m_state; }
    // Tabs whose fade runs now, each on its own timer.
    int runningTimers() const;

signals:
    // After the shown page changed (previous is -1 for the first page shown), the new page already up.
    void pageSwitched(int previous, int current);

public:
    // Milliseconds on a steady clock; the fades keep their beat by it. A test whose timers run on a clock of
    // its own gives the pager that one; null stands for the steady clock.
    using Clock = qint64 (*)();
    void setClock(Clock clock);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply(const zh::pager::StripEffects& effects);
    void tick(int tab);
    void showSelected(int previous);

    // A tab's timer, for as long as the pager lives: started and stopped as the strip's state says.
    struct TabTimer
    {
        QTimer* timer;
        qint64 lastTick = 0; // on the pager's clock; a parked timer starts again on this beat
    };

    std::vector<TAdvOfficePage*> m_pages;
    zh::pager::TabStripState m_state;
    std::vector<TabTimer> m_timers; // one per tab
    Clock m_clock;
};
