// Platforms whose Qt answers screen readers without D-Bus: Windows, through UI Automation. Qt's plugin carries
// what the model gives and calls the tabs' press action; it reads a tab as selected by its `focused` state.
// It has no culture property and no text language, so the languages stay behind here.

#include "BridgeGaps.h"

void installBridgeGaps() { }

zh::a11y::BridgeKind platformBridgeKind()
{
    return zh::a11y::BridgeKind::UiAutomation;
}
