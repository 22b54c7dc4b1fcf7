// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Accessibility.h"

#include "AccessibleSelection.h"
#include "BridgeGaps.h"
#include "PagerGeometry.h"
#include "ScreenReaderRules.h"
#include "TAdvOfficePager.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TextBoundaries.h"

#include <QAccessibleWidget>
#include <QLocale>
#include <QPointer>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <optional>

using zh::a11y::BridgeKind;

namespace {

// The rules the accessibles are made with, and who else hears of a switch: the application's, set by
// installAccessibility and read as each pager's accessible is made.
class ScreenReaderLayer : public QObject
{
public:
    explicit ScreenReaderLayer(QObject* application)
        : QObject(application)
    {
        setObjectName(QStringLiteral("zorvane-screen-reader-layer"));
    }

    // Found by its name: only this file makes an object of that name.
    static ScreenReaderLayer* of(const QObject* application)
    {
        QObject* found = application ? application->findChild<QObject*>(
                             QStringLiteral("zorvane-screen-reader-layer"), Qt::FindDirectChildrenOnly)
                                     : nullptr;
        return static_cast<ScreenReaderLayer*>(found);
    }

    BridgeKind rules = BridgeKind::AtSpi;
    void (*observe)(QAccessibleEvent*) = nullptr;
};

QRect globalRect(const QWidget* parent, const QRect& box)
{
    return QRect(parent->mapToGlobal(box.topLeft()), box.size());
}

// The text blocks of a page, in child order.
QList<TLabel*> labelsOf(const QWidget* page)
{
    return page ? page->findChildren<TLabel*>(Qt::FindDirectChildrenOnly) : QList<TLabel*>{};
}

// The block whose line `inset` completes, or null; `line` gets that line. The page states it.
const TLabel* hostOf(const TLabel* inset, int* line = nullptr)
{
    const TLabel::Heard& heard = inset->heard();
    if (heard.host && line)
        *line = heard.hostLine;
    return heard.host;
}

// What a page panel lists, in child order: its text blocks but those heard within another block's line, and the
// pictures that are not its backdrop.
std::vector<QWidget*> panelChildren(const QWidget* page)
{
    std::vector<QWidget*> listed;
    if (!page)
        return listed;
    for (QObject* child : page->children()) {
        if (auto* label = qobject_cast<TLabel*>(child); label && !hostOf(label))
            listed.push_back(label);
        else if (auto* image = qobject_cast<TImage*>(child); image && !image->isDecorative())
            listed.push_back(image);
    }
    return listed;
}

// What a page holds, said with its tab: the first line of its topmost text block (its heading, where it has one).
QString pageSummary(const QWidget* page)
{
    const TLabel* top = nullptr;
    for (TLabel* label : labelsOf(page))
        if (!hostOf(label) && (!top || label->boundsRect().top() < top->boundsRect().top()))
            top = label;
    if (!top)
        return QString();
    for (const QString& line : splitCaption(top->caption()))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return QString();
}

// A text block reads as its caption, lines joined by newlines, with the block inset in one of its lines heard
// in its place there. Every character has its rectangle on the screen, so that review goes line by line.
class AccessibleLabel : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleLabel(TLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    TLabel* label() const { return static_cast<TLabel*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name || t == QAccessible::Value ? merged().text : QAccessibleWidget::text(t);
    }
    QRect rect() const override { return globalRect(label()->parentWidget(), label()->boundsRect()); }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.focusable = false;
        s.multiLine = label()->lineCount() > 1;
        // Heard within its host's line, it is not an object of its own.
        if (hostOf(label()))
            s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                               : QAccessibleWidget::interface_cast(t);
    }

    // Static text: no selection, no cursor to move.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int start, int end) const override
    {
        const QString& all = merged().text;
        const zh::a11y::TextSpan range = zh::a11y::textRange(int(all.size()), start, end);
        return all.sliced(range.start, range.end - range.start);
    }
    int characterCount() const override { return int(merged().text.size()); }
    // Words, sentences and lines by the rules every bridge reads (Qt's own walk never ends at the end of a
    // text); Qt's whole-text type is the whole text.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return answer(offset, type, zh::a11y::spanBefore, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return answer(offset, type, zh::a11y::spanAt, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return answer(offset, type, zh::a11y::spanAfter, start, end);
    }
    QRect characterRect(int offset) const override
    {
        const Merged& m = merged();
        if (offset < 0 || offset >= int(m.sources.size()))
            return QRect();
        const Source& s = m.sources[std::size_t(offset)];
        const QTextLine line = s.label->lineLayout(s.line).lineAt(0);
        // The two edges of the character itself, wherever the bidi runs have put it.
        int at = s.column;
        const qreal x1 = line.cursorToX(&at, QTextLine::Leading);
        at = s.column;
        const qreal x2 = s.column < line.textLength() ? line.cursorToX(&at, QTextLine::Trailing) : x1;
        const QRect box = s.label->boundsRect();
        const int left = qRound(std::min(x1, x2));
        const QRect inBox(left, s.line * s.label->lineHeight(), qRound(std::max(x1, x2)) - left, s.label->lineHeight());
        return globalRect(s.label->parentWidget(), inBox.translated(box.topLeft()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const int n = characterCount();
        int nearest = -1;
        std::int64_t distance = 0;
        for (int i = 0; i < n; ++i) {
            const QRect r = characterRect(i);
            if (point.y() < r.top() || point.y() > r.bottom())
                continue;
            if (r.width() > 0 && r.contains(point))
                return i;
            // Between the glyphs of a line: the character nearest across, measured wide enough for any point a
            // caller sends.
            const std::int64_t x = point.x();
            const std::int64_t d = std::min(std::abs(x - r.left()), std::abs(x - r.right()));
            if (nearest < 0 || d < distance) {
                nearest = i;
                distance = d;
            }
        }
        return nearest;
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* start, int* end) const override
    {
        const zh::a11y::LanguageRun run = zh::a11y::languageRunAt(merged().text, offset, label()->heard().latinLetters);
        *start = run.start;
        *end = run.end;
        return QStringLiteral("language:%1;").arg(run.language);
    }

private:
    using SpanRule = zh::a11y::TextSpan (*)(QStringView, std::int64_t, zh::a11y::Boundary);

    QString answer(int offset, QAccessible::TextBoundaryType type, SpanRule rule, int* start, int* end) const
    {
        const QString& all = merged().text;
        const int n = int(all.size());
        zh::a11y::TextSpan span;
        if (type != QAccessible::NoBoundary)
            span = rule(all, offset, zh::a11y::boundaryFromQt(type));
        else if (rule == zh::a11y::spanAt) // the whole text is one unit, with nothing before or after it
            span = {0, n};
        else
            span = rule == zh::a11y::spanBefore ? zh::a11y::TextSpan{0, 0} : zh::a11y::TextSpan{n, n};
        *start = span.start;
        *end = span.end;
        return all.sliced(span.start, span.end - span.start);
    }

    // Where one character of the text is drawn: a column of a line of this block or of an inset; the column
    // after a line's last character stands for the newline that ends it.
    struct Source
    {
        const TLabel* label;
        int line;
        int column;
    };
    struct Merged
    {
        QString text;
        std::vector<Source> sources;
    };

    using Insets = std::vector<std::pair<int, const TLabel*>>; // line, inset

    // The blocks the page says are heard within this one, in child order.
    Insets insets() const
    {
        Insets found;
        for (TLabel* other : labelsOf(label()->parentWidget())) {
            int line = -1;
            if (hostOf(other, &line) == label())
                found.emplace_back(line, other);
        }
        return found;
    }

    // Made again only when the blocks heard within it are others: one that went must not be read, nor pointed at.
    const Merged& merged() const
    {
        Insets now = insets();
        if (!m_merged || now != m_mergedWith) {
            m_merged = merge(now);
            m_mergedWith = std::move(now);
        }
        return *m_merged;
    }

    Merged merge(const Insets& insets) const
    {
        const TLabel* host = label();
        Merged m;
        auto append = [&m](const TLabel* from, int line, const QString& text, int begin, int end) {
            m.text += text.mid(begin, end - begin);
            for (int c = begin; c < end; ++c)
                m.sources.push_back({from, line, c});
        };
        const QStringList lines = splitCaption(host->caption());
        const bool rtl = host->biDiMode() == TBiDiMode::RightToLeft;
        for (int i = 0; i < int(lines.size()); ++i) {
            if (i > 0) {
                m.text += QChar(u'\n');
                m.sources.push_back({host, i - 1, int(lines[i - 1].size())});
            }
            const QString& text = lines[i];
            int at = int(text.size());
            const TLabel* inset = nullptr;
            for (const auto& [line, candidate] : insets)
                if (line == i)
                    inset = candidate;
            if (inset) {
                const QTextLine tl = host->lineLayout(i).lineAt(0);
                std::vector<qreal> carets;
                for (int c = 0; c <= int(text.size()); ++c)
                    carets.push_back(tl.cursorToX(c) + host->boundsRect().left());
                const QRect box = inset->boundsRect();
                at = zh::a11y::insetOffset(carets, box.left() + box.width() / 2.0, rtl);
            }
            append(host, i, text, 0, at);
            if (inset)
                append(inset, 0, inset->caption(), 0, int(inset->caption().size()));
            append(host, i, text, at, int(text.size()));
        }
        return m;
    }

    mutable std::optional<Merged> m_merged;
    mutable Insets m_mergedWith;
};

// A picture the page shows for its content, cut to the page.
class AccessibleImage : public QAccessibleWidget
{
public:
    explicit AccessibleImage(TImage* image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    { }

    QRect rect() const override
    {
        const QWidget* page = widget()->parentWidget();
        return globalRect(page, widget()->geometry() & page->rect());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        if (static_cast<TImage*>(widget())->isDecorative())
            s.invisible = true;
        return s;
    }
};

// The window is a frame named by its caption.
class AccessibleForm : public QAccessibleWidget
{
public:
    explicit AccessibleForm(TForm* form)
        : QAccessibleWidget(form, QAccessible::Window)
    { }
};

// A tab on the strip: its header's place, named by its caption, described by what its page holds, showing
// whichever page is up. Its one child is its page; its one action shows that page, as a left press does.
class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleTab(TAdvOfficePager* pager, int index, BridgeKind rules)
        : m_pager(pager)
        , m_index(index)
        , m_rules(rules)
    { }

    TAdvOfficePage* page() const { return m_pager->page(m_index); }

    bool isValid() const override { return !m_pager.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pager->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pager); }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(page()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == page() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* panel = child(0);
        return page()->isVisible() && panel && panel->rect().contains(x, y) ? panel : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return page()->caption();
        case QAccessible::Description:
            return pageSummary(page());
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return globalRect(m_pager, zh::pager::tabHitRect(m_index)); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        const zh::a11y::TabFacts facts = zh::a11y::tabFacts(m_rules, m_index, m_pager->activePageIndex());
        QAccessible::State s;
        s.selectable = true;
        s.selected = facts.selected;
        s.focused = facts.focused;
        s.invisible = facts.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString& name) const override
    {
        // The window reads in Arabic; English follows for readers set up in it.
        return name == pressAction() ? QStringLiteral(u"عرض هذه الصفحة — Show this page") : QString();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            m_pager->selectPage(m_index);
    }

private:
    QPointer<TAdvOfficePager> m_pager;
    int m_index;
    BridgeKind m_rules;
};

// A page as the content of its tab: showing only while shown, listing its text blocks and meaningful pictures.
class AccessiblePanel : public QAccessibleWidget
{
public:
    explicit AccessiblePanel(TAdvOfficePage* page)
        : QAccessibleWidget(page, QAccessible::Pane)
    { }

    TAdvOfficePager* pager() const { return static_cast<TAdvOfficePager*>(widget()->parentWidget()); }

    QAccessibleInterface* parent() const override
    {
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(pager());
        for (int k = 0; tabs && k < pager()->pageCount(); ++k)
            if (pager()->page(k) == widget())
                return tabs->child(k);
        return tabs;
    }
    int childCount() const override { return int(panelChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto listed = panelChildren(widget());
        return index >= 0 && index < int(listed.size()) ? QAccessible::queryAccessibleInterface(listed[index])
                                                        : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto listed = panelChildren(widget());
        const auto it = std::find(listed.begin(), listed.end(), child ? child->object() : nullptr);
        return it == listed.end() ? -1 : int(it - listed.begin());
    }
    // The topmost listed child under the point: later children draw over earlier ones.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto listed = panelChildren(widget());
        for (auto it = listed.rbegin(); it != listed.rend(); ++it)
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(*it);
                iface && iface->rect().contains(x, y))
                return iface;
        return nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};

// The strip lists its four tabs in order. Its selection is the shown page's tab; selecting another is a left
// press on it. A page switch tells screen readers the way the platform's bridge reads it.
class AccessiblePager : public QAccessibleWidget, public AccessibleSelection
{
public:
    AccessiblePager(TAdvOfficePager* pager, BridgeKind rules, void (*observe)(QAccessibleEvent*))
        : QAccessibleWidget(pager, QAccessible::PageTabList)
    {
        for (int k = 0; k < pager->pageCount(); ++k) {
            auto* tab = new AccessibleTab(pager, k, rules);
            m_tabs.push_back(QAccessible::registerAccessibleInterface(tab));
        }
        // This interface may go before the pager does, so it ends what it connected itself.
        m_switches = QObject::connect(
            pager, &TAdvOfficePager::pageSwitched, pager, [this, rules, observe](int previous, int current) {
                for (const zh::a11y::TabEvent& e : zh::a11y::switchEvents(rules, previous, current)) {
                    QAccessibleEvent event(child(e.tab), e.type);
                    QAccessible::updateAccessibility(&event);
                    if (observe)
                        observe(&event);
                }
            });
    }
    ~AccessiblePager() override
    {
        QObject::disconnect(m_switches);
        for (QAccessible::Id id : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    TAdvOfficePager* pager() const { return static_cast<TAdvOfficePager*>(widget()); }

    int selectedItemCount() const override { return pager()->activePage() ? 1 : 0; }
    QAccessibleInterface* selectedItem(int selectionIndex) const override
    {
        return selectionIndex == 0 ? child(pager()->activePageIndex()) : nullptr;
    }
    bool isSelected(QAccessibleInterface* child) const override
    {
        return child && indexOfChild(child) == pager()->activePageIndex();
    }
    bool select(QAccessibleInterface* child) override
    {
        const int index = indexOfChild(child);
        if (index < 0)
            return false;
        pager()->selectPage(index);
        return true;
    }
    // There is always exactly one page selected.
    bool unselect(QAccessibleInterface*) override { return false; }
    bool selectAll() override { return childCount() <= 1; }
    bool clear() override { return false; }

    int childCount() const override { return int(m_tabs.size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(m_tabs[std::size_t(index)])
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int k = 0; k < childCount(); ++k)
            if (child && QAccessible::accessibleInterface(m_tabs[std::size_t(k)]) == child)
                return k;
        return -1;
    }
    // A header gives its tab; the shown page gives what lies on it there.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int k = 0; k < childCount(); ++k)
            if (child(k)->rect().contains(x, y))
                return child(k);
        QAccessibleInterface* shown = child(pager()->activePageIndex());
        return shown ? shown->childAt(x, y) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        void* selection = castToSelection(this, t);
        return selection ? selection : QAccessibleWidget::interface_cast(t);
    }

private:
    std::vector<QAccessible::Id> m_tabs;
    QMetaObject::Connection m_switches;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    // Asked for each class up the object's chain, most derived first; the casts are checked by the compiler.
    if (auto* label = qobject_cast<TLabel*>(object))
        return new AccessibleLabel(label);
    if (auto* image = qobject_cast<TImage*>(object))
        return new AccessibleImage(image);
    if (auto* page = qobject_cast<TAdvOfficePage*>(object))
        return new AccessiblePanel(page);
    if (auto* pager = qobject_cast<TAdvOfficePager*>(object)) {
        const ScreenReaderLayer* layer = ScreenReaderLayer::of(qApp);
        return new AccessiblePager(pager, layer ? layer->rules : BridgeKind::AtSpi, layer ? layer->observe : nullptr);
    }
    if (auto* form = qobject_cast<TForm*>(object))
        return new AccessibleForm(form);
    return nullptr;
}

} // namespace

QString languageOf(QAccessibleInterface* iface)
{
    // Objects without a widget of their own (the tabs, the application) speak as the nearest one above or below.
    for (QAccessibleInterface* up = iface; up; up = up->parent()) {
        if (auto* label = qobject_cast<const TLabel*>(up->object()))
            return label->heard().language;
        if (auto* widget = qobject_cast<const QWidget*>(up->object()))
            return QLocale::languageToCode(widget->window()->locale().language());
        if (up->role() == QAccessible::Application && up->childCount() > 0)
            return languageOf(up->child(0));
    }
    return QLocale::languageToCode(QLocale().language());
}

void installAccessibility()
{
    installAccessibility(platformBridgeKind());
}

void installAccessibility(BridgeKind rules, void (*observe)(QAccessibleEvent*))
{
    ScreenReaderLayer* layer = ScreenReaderLayer::of(qApp);
    if (!layer)
        layer = new ScreenReaderLayer(qApp);
    layer->rules = rules;
    layer->observe = observe;
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        installBridgeGaps();
        installBusGuard();
        return true;
    }();
    (void)installed;
}
