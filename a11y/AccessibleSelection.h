// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A container whose children a screen reader can select: the page tab list, whose one selected child is the
// shown page. From Qt 6.5 on it is Qt's own QAccessibleSelectionInterface, which Qt's bridges carry to the
// platform themselves; Qt 6.4 has none, and gets a copy of its own here, which the AT-SPI gap for it carries
// (a11y/CMakeLists.txt). The one place where the Qt version decides how a selection is reached.

#include <QAccessibleInterface>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)

// Qt's, with the one selected item told from the items.
class AccessibleSelection : public QAccessibleSelectionInterface
{
public:
    QList<QAccessibleInterface*> selectedItems() const override
    {
        QList<QAccessibleInterface*> items;
        for (int k = 0; k < selectedItemCount(); ++k)
            if (QAccessibleInterface* item = selectedItem(k))
                items << item;
        return items;
    }
    QAccessibleInterface* selectedItem(int selectionIndex) const override = 0;
    bool isSelected(QAccessibleInterface* child) const override = 0;
};

// The accessible's selection, or null when it has none.
inline QAccessibleSelectionInterface* accessibleSelection(QAccessibleInterface* iface)
{
    return iface ? iface->selectionInterface() : nullptr;
}

// What an accessible with a selection answers to interface_cast for it.
inline void* castToSelection(AccessibleSelection* selection, QAccessible::InterfaceType type)
{
    return type == QAccessible::SelectionInterface ? static_cast<QAccessibleSelectionInterface*>(selection) : nullptr;
}

#else

class AccessibleSelection
{
public:
    virtual ~AccessibleSelection() = default;

    virtual int selectedItemCount() const = 0;
    virtual QAccessibleInterface* selectedItem(int selectionIndex) const = 0;
    virtual bool isSelected(QAccessibleInterface* child) const = 0;
    // Each returns whether the selection now is as asked.
    virtual bool select(QAccessibleInterface* child) = 0;
    virtual bool unselect(QAccessibleInterface* child) = 0;
    virtual bool selectAll() = 0;
    virtual bool clear() = 0;
};

inline AccessibleSelection* accessibleSelection(QAccessibleInterface* iface)
{
    return dynamic_cast<AccessibleSelection*>(iface);
}

// Qt 6.4 has no interface type for it: it is found by its class.
inline void* castToSelection(AccessibleSelection*, QAccessible::InterfaceType)
{
    return nullptr;
}

#endif
