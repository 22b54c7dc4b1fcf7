#pragma once

// What Qt 6.4's accessibility bridge leaves out and screen readers need here: a container's selection
// (AccessibleSelection) with its selection-changed event, posted as QAccessible::Selection by the newly
// selected child, and an action's localized name. One implementation per platform, chosen by the build.

void installBridgeGaps();
