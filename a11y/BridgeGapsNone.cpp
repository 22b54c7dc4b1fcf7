// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's bridge as it is, with no gaps filled. On Windows, Qt answers screen readers through UI Automation: its
// plugin carries what the model gives and calls the tabs' press action; it reads a tab as selected by its
// `focused` state. It has no culture property and no text language, so the languages stay behind here. On Linux,
// a Qt for which no gap is known (a11y/CMakeLists.txt): Qt's plain AT-SPI view.

#include "BridgeGaps.h"

void installBridgeGaps() { }

bool wrapPlatformTree()
{
    return false;
}

zh::a11y::BridgeKind platformBridgeKind()
{
    // Which bridge this is, the build says (a11y/CMakeLists.txt).
    return zh::a11y::BridgeKind::ZH_PLATFORM_BRIDGE;
}
