/*
 * Gives screen readers their view of the help's components. A factory chooses by class name: it
 * wraps text blocks, pages and the pager in accessibility interfaces, and installAccessibility
 * registers that factory with Qt. The pager's interface hands out its pages by tab index, and each
 * page reports itself selected while it is the pager's active page. A text block reports itself as
 * read-only static text, with text-interface calls that serve its fixed caption.
 */
#include "Accessibility.h"

#include "TAdvOfficePager.h"
#include "TLabel.h"

#include <QAccessibleWidget>

namespace {

// A text block reads as its caption, lines joined by newlines, with the extents of its box.
class AccessibleLabel : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // The text is built once, when the interface is created; the caption is not read again
    // afterwards.
    explicit AccessibleLabel(TLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
        , m_text(splitCaption(label->caption()).join(QChar(u'\n')))
    { }

    TLabel* label() const { return static_cast<TLabel*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name || t == QAccessible::Value ? m_text : QAccessibleWidget::text(t);
    }
    QRect rect() const override
    {
        const QRect box = label()->boundsRect();
        // The box is in the parent's coordinates, so it is mapped through the parent; the widget's
        // own geometry is widened by blockReach and an ink margin, and would give a larger
        // rectangle.
        return QRect(label()->parentWidget()->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.focusable = false;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only a request for the text interface returns this object's text side; every other type
        // goes to the widget base.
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
    // For example, with m_text "ab\ncd", text(1, 4) gives "b\nc".
    QString text(int start, int end) const override { return m_text.mid(start, end - start); }
    int characterCount() const override { return int(m_text.size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // One attribute run, empty and of zero length, at the asked offset.
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    QString m_text;
};

// A page is the tab that shows it: named by its caption, selected while shown.
class AccessiblePage : public QAccessibleWidget
{
public:
    explicit AccessiblePage(TAdvOfficePage* page)
        : QAccessibleWidget(page, QAccessible::PageTab)
    { }

    TAdvOfficePage* page() const { return static_cast<TAdvOfficePage*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? page()->caption() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A page's parent is its pager, as TAdvOfficePage's constructor sets it.
        auto* pager = static_cast<TAdvOfficePager*>(page()->parentWidget());
        s.selectable = true;
        s.selected = pager->activePage() == page();
        s.focusable = false;
        return s;
    }
};

// The pager lists its pages in tab order, whatever order showing them has put the widgets in.
class AccessiblePager : public QAccessibleWidget
{
public:
    explicit AccessiblePager(TAdvOfficePager* pager)
        : QAccessibleWidget(pager, QAccessible::PageTabList)
    { }

    TAdvOfficePager* pager() const { return static_cast<TAdvOfficePager*>(widget()); }

    int childCount() const override { return pager()->pageCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // Qt asks the same factory for the page widget, so each child comes back as an
        // AccessiblePage; an index out of range gives null.
        return index >= 0 && index < pager()->pageCount() ? QAccessible::queryAccessibleInterface(pager()->page(index))
                                                          : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A null child or one that is not among the pages gives -1.
        for (int k = 0; k < pager()->pageCount(); ++k)
            if (child && child->object() == pager()->page(k))
                return k;
        return -1;
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TLabel"))
        return new AccessibleLabel(static_cast<TLabel*>(object));
    if (className == QLatin1String("TAdvOfficePage"))
        return new AccessiblePage(static_cast<TAdvOfficePage*>(object));
    if (className == QLatin1String("TAdvOfficePager"))
        return new AccessiblePager(static_cast<TAdvOfficePager*>(object));
    // For any other class, this factory offers no interface.
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // A function-local static is set up only once, so later calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
