#pragma once

// How screen readers see our components: the window as a frame, text blocks as static text, the pager as
// a page tab list whose selection, like each page tab's one action, switches pages as a left press does.

void installAccessibility();
