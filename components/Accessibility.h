#pragma once

// How screen readers see our components: text blocks as static text, pages as page tabs.

void installAccessibility();
