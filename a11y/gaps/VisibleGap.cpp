// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's bridge tells a show or hide as `showing` alone (6.4 and 6.8 alike); screen readers keep `visible` apart
// from it, and would go on taking a hidden page's texts for visible. Each show or hide also changes `visible`.

#include "AtSpiGaps.h"
#include "AtSpiGuard.h"

#include <QAccessible>

namespace {

void after(QAccessibleEvent* event)
{
    const bool shown = event->type() == QAccessible::ObjectShow;
    if ((shown || event->type() == QAccessible::ObjectHide) && event->accessibleInterface())
        zh::a11y::atspi::sendObjectEvent(zh::a11y::atspi::pathOf(event->accessibleInterface()),
            QStringLiteral("StateChanged"), QStringLiteral("visible"), shown ? 1 : 0);
}

} // namespace

extern const zh::a11y::atspi::Gap visibleGap{"the visible state's changes", nullptr, after, nullptr, nullptr};
