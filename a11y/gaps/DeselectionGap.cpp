// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// From Qt 6.5 on, Qt's bridge tells every selection event of a child (SelectionAdd, SelectionRemove, Selection)
// as the child's `selected` state and its parent's selection-changed: a page switch, which tells the old tab's
// SelectionRemove and the new one's Selection, would change the selection twice for screen readers. The old
// tab's `selected` is told here in Qt's place, and Qt tells the one selection-changed with the new tab.

#include "AccessibleSelection.h"
#include "AtSpiGaps.h"
#include "AtSpiGuard.h"

#include <QAccessible>

namespace {

bool before(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::SelectionRemove)
        return false;
    QAccessibleInterface* item = event->accessibleInterface();
    QAccessibleInterface* container = item ? item->parent() : nullptr;
    if (!container || !accessibleSelection(container))
        return false;
    zh::a11y::atspi::sendObjectEvent(zh::a11y::atspi::pathOf(item), QStringLiteral("StateChanged"),
        QStringLiteral("selected"), item->state().selected ? 1 : 0);
    return true;
}

} // namespace

extern const zh::a11y::atspi::Gap deselectionGap{"one selection-changed per switch", before, nullptr, nullptr, nullptr};
