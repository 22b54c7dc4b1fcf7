// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What Qt's accessibility bridge leaves out and screen readers need here, on the Qt versions that lack it: on
// AT-SPI, one small piece per gap (AtSpiGaps.h), such as Qt 6.4's missing Selection interface and the `visible`
// state changes beside the `showing` ones. One implementation per platform, chosen by the build.

#include "ScreenReaderRules.h"

void installBridgeGaps();

// AT-SPI: puts the pieces that answer calls in front of Qt's tree once Qt's bridge has registered its own;
// called when the bridge comes up. Where what Qt registered is not its tree as the pieces know it, leaves Qt's
// bridge alone for good, says so once on standard error, and returns false. Elsewhere nothing to wrap: false.
bool wrapPlatformTree();

// Where calls from other processes reach the accessibles (AT-SPI), puts a guard in front of Qt's bridge once it
// is up, on every Qt, so that no call can crash, hang or mislead the viewer (AtSpiGuard.h). Elsewhere nothing.
void installBusGuard();

// How this platform's bridge reads a tab's selection.
zh::a11y::BridgeKind platformBridgeKind();
