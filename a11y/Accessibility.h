// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How screen readers see our components: the window as a frame, the pager as a page tab list of four tabs on
// the strip, each holding its page's panel of text blocks, and each text block's lines and characters where
// they are drawn. A tab's one action, like the list's selection, switches pages as a left press does.

#include "ScreenReaderRules.h"

// With the rules of the platform's own bridge.
void installAccessibility();
class QAccessibleEvent;

// With the rules of the given bridge, whatever the platform: lets a test read the tabs as another bridge does.
// `observe`, if given, also gets the events a page switch posts on the tabs, which Qt hands on only while an
// assistive technology listens.
void installAccessibility(zh::a11y::BridgeKind rules, void (*observe)(QAccessibleEvent*) = nullptr);

class QAccessibleInterface;
class QString;
// The language an object is read in: a text block's own, as its page states it; any other object's, its window's.
QString languageOf(QAccessibleInterface* iface);
