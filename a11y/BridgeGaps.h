#pragma once

// What Qt 6.4's accessibility bridge leaves out and screen readers need here: a container's selection
// (AccessibleSelection) with its selection-changed event, posted as QAccessible::Selection by the newly
// selected child, an action's standard and localized names, each object's language, the `visible` state
// changes beside the `showing` ones, and range extents that end where the range does. One implementation per
// platform, chosen by the build.

#include "ScreenReaderRules.h"

void installBridgeGaps();

// How this platform's bridge reads a tab's selection.
zh::a11y::BridgeKind platformBridgeKind();
