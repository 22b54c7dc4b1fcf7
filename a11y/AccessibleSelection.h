// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A container whose children a screen reader can select: the page tab list, whose one selected child is the
// shown page. Qt 6.4 has no such interface of its own; BridgeGaps carries it to the platform.

#include <QAccessibleInterface>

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

// The accessible's selection, or null when it has none.
inline AccessibleSelection* accessibleSelection(QAccessibleInterface* iface)
{
    return dynamic_cast<AccessibleSelection*>(iface);
}
