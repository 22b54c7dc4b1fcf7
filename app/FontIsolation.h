// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Start-up on desktops whose fonts Qt finds through fontconfig. One implementation per platform, chosen by the
// build; the tests and the build's tools start up with it as the viewer does.

namespace Platform {

// Keeps the system's fonts out of the application's sight; call before the application object exists.
void isolateFonts();

} // namespace Platform
