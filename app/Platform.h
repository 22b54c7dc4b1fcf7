// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What differs between the desktops the viewer runs on. One implementation per platform, chosen by the build.

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

namespace Platform {

// Before the application object exists: settles what Qt would otherwise pick up from a broken or unusual
// desktop (which window system to use, a session or accessibility bus that never answers, a missing runtime
// folder).
void prepare();

// Before the application object exists, after prepare(): the density the window is drawn at and its place, from
// what the desktop reports about the monitor it opens on (`place` and `client` as laid out), so that away from
// 96 DPI it opens whole inside the work area. Qt scaling the user set stands. Returns where the window goes: `place`,
// or where the fit moved it.
QPoint fitWindow(QPoint place, QSize client);

// The one line to print when the window system cannot be reached.
QString windowSystemUnavailable();

// Once the window exists, before it is shown: what it may ask of the window manager, and `place`, the one fitWindow
// chose.
void decorate(QWidget& window, QPoint place);

// Once the application object exists: keeps what other processes send from holding the window back or reshaping
// it. An accessibility bus that prepare() kept from Qt because it did not answer is joined once it does; a window
// event another client made up does not change the window's size.
void guardInputs();

} // namespace Platform
