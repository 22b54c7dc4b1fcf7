// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// UI Automation reaches the accessibles through Qt's own plugin, which takes no calls of unchecked D-Bus
// arguments: there is no bus to guard.

#include "BridgeGaps.h"

void installBusGuard() { }
