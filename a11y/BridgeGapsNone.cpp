// Platforms whose accessibility bridge in Qt carries no selection of ours: the pages stay readable, and
// selectable by the pointer only.

#include "BridgeGaps.h"

void installBridgeGaps() { }
