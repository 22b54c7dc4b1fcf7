// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Virtual time for a test of the help window: the dispatcher, set up before the application object exists, and
// a window whose pager's fades keep their beat by its clock.

#include "TAdvOfficePager.h"
#include "Unit1.h"
#include "VirtualTime.h"

#include <memory>

inline const bool g_windowVirtualTime = [] {
    VirtualTimeDispatcher::install();
    return true;
}();

inline std::unique_ptr<TForm1> makeVirtualTimeWindow()
{
    auto form = std::make_unique<TForm1>();
    form->AdvOfficePager1->setClock([] { return VirtualTimeDispatcher::instance()->now(); });
    return form;
}
