#include "Accessibility.h"

#include "AccessibleSelection.h"
#include "BridgeGaps.h"
#include "TAdvOfficePager.h"
#include "TForm.h"
#include "TLabel.h"

#include <QAccessibleWidget>

namespace {

int indexOfPage(const TAdvOfficePager* pager, const QObject* page)
{
    for (int k = 0; k < pager->pageCount(); ++k)
        if (pager->page(k) == page)
            return k;
    return -1;
}

// A text block reads as its caption, lines joined by newlines, with the extents of its box.
class AccessibleLabel : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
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
    QString text(int start, int end) const override { return m_text.mid(start, end - start); }
    int characterCount() const override { return int(m_text.size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    QString m_text;
};

// The window is a frame named by its caption.
class AccessibleForm : public QAccessibleWidget
{
public:
    explicit AccessibleForm(TForm* form)
        : QAccessibleWidget(form, QAccessible::Window)
    { }
};

// A page is the tab that shows it: named by its caption, selected while shown. Its one action
// selects it, as a left press on the tab does.
class AccessiblePage : public QAccessibleWidget
{
public:
    static QString switchAction() { return QStringLiteral("switch"); }

    explicit AccessiblePage(TAdvOfficePage* page)
        : QAccessibleWidget(page, QAccessible::PageTab)
    { }

    TAdvOfficePage* page() const { return static_cast<TAdvOfficePage*>(widget()); }
    TAdvOfficePager* pager() const { return static_cast<TAdvOfficePager*>(page()->parentWidget()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? page()->caption() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = pager()->activePage() == page();
        s.focusable = false;
        return s;
    }

    QStringList actionNames() const override { return {switchAction()}; }
    QString localizedActionDescription(const QString& name) const override
    {
        // The window reads in Arabic; English follows for readers set up in it.
        return name == switchAction() ? QStringLiteral(u"عرض هذه الصفحة — Show this page") : QString();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name == switchAction())
            pager()->selectPage(indexOfPage(pager(), page()));
    }
};

// The pager lists its pages in tab order, whatever order showing them has put the widgets in. Its
// selection is the shown page; selecting another page is a left press on its tab.
class AccessiblePager : public QAccessibleWidget, public AccessibleSelection
{
public:
    explicit AccessiblePager(TAdvOfficePager* pager)
        : QAccessibleWidget(pager, QAccessible::PageTabList)
    { }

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

    TAdvOfficePager* pager() const { return static_cast<TAdvOfficePager*>(widget()); }

    int childCount() const override { return pager()->pageCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < pager()->pageCount() ? QAccessible::queryAccessibleInterface(pager()->page(index))
                                                          : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? indexOfPage(pager(), child->object()) : -1;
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
    if (className == QLatin1String("TForm"))
        return new AccessibleForm(static_cast<TForm*>(object));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        installBridgeGaps();
        return true;
    }();
    (void)installed;
}
