// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Virtual time for a test of the help window, set up before the application object exists: the dispatcher, and
// the pager's fades keeping their beat by its clock.

#include "TAdvOfficePager.h"
#include "VirtualTime.h"

inline const bool g_windowVirtualTime = [] {
    VirtualTimeDispatcher::install();
    TAdvOfficePager::setClock([] { return VirtualTimeDispatcher::instance()->now(); });
    return true;
}();
