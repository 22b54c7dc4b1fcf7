// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What Qt 6.4's accessibility bridge leaves out and screen readers need here: a container's selection
// (AccessibleSelection) with its selection-changed event, posted as QAccessible::Selection by the newly
// selected child, an action's standard and localized names, each object's language, the `visible` state
// changes beside the `showing` ones, and range extents that end where the range does. One implementation per
// platform, chosen by the build.

#include "ScreenReaderRules.h"

void installBridgeGaps();

// AT-SPI: puts the gaps' D-Bus tree in front of Qt's once Qt's bridge has registered its own; called when the
// bridge comes up. Where what Qt registered is not its tree as the gaps know it, leaves Qt's bridge alone for
// good, says so once on standard error, and returns false. Elsewhere there is nothing to wrap: false.
bool wrapPlatformTree();

// Where calls from other processes reach the accessibles (AT-SPI), puts a guard in front of Qt's bridge once it
// is up, on every Qt, so that no call can crash, hang or mislead the viewer (AtSpiGuard.h). Elsewhere nothing.
void installBusGuard();

// How this platform's bridge reads a tab's selection.
zh::a11y::BridgeKind platformBridgeKind();
