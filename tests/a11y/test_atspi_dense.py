# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader is told of the help window drawn denser than its layout, read back over AT-SPI.

Run as `/usr/bin/python3 test_atspi_dense.py <viewer-binary> <page-tables tool> [unittest args]`. A process of its
own: libatspi takes one session per process. Exits 77 (CTest's skip code) as test_atspi.py does.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
import test_atspi as atspi  # noqa: E402
from harness import APPEAR_TIMEOUT, CAPTION, PAGE_RECT  # noqa: E402
from test_atspi import (PAGES, Atspi, GLib, children, describe, descendants, drain_events,  # noqa: E402
                        extents, has, is_text_block, listed, read_pages)


def is_ink(rgb):
    """The text's dark ink, and the red of the notes."""
    r, g, b = rgb
    return max(r, g, b) < 110 or (r > 200 and g < 60 and b < 60)


class DenseScreenReaderView(atspi.AccessibilitySession):
    """On a 1920x1080 screen at Xft.dpi 144 that a dock shortens by 48 rows, where the window is drawn at 1.25: what
    a screen reader is told, and where the pointer finds things, lands on the pixels as drawn."""

    screen, xft_dpi, reserved = (1920, 1080), 144, 48
    ratio = 1.25
    takes_pressed_looks = False

    @classmethod
    def setUpClass(cls):
        cls.pages = read_pages()
        super().setUpClass()

    def setUp(self):
        self.viewer = self.launch()

        def found():
            drain_events()
            for app in children(Atspi.get_desktop(0)):
                try:
                    if app is not None and app.get_process_id() == self.viewer.pid:
                        return next((w for w in children(app) if w.get_name() == CAPTION), None)
                except GLib.Error:
                    continue
            return None
        self.window = harness.poll(found, APPEAR_TIMEOUT, "the viewer's window on the accessibility bus", interval=0.2)
        self.window.get_application().set_cache_mask(Atspi.Cache.NONE)
        tab_list = next(d for d in descendants(self.window) if d.get_role() == Atspi.Role.PAGE_TAB_LIST)
        self.tabs = [c for c in children(tab_list) if c.get_role() == Atspi.Role.PAGE_TAB]

    def scaled(self, v):
        return int(v * self.ratio + 0.5)

    def assertNear(self, actual, expected, what):
        self.assertTrue(all(abs(a - e) <= 1 for a, e in zip(actual, expected)),
                        "%s: %s, drawn at %s" % (what, actual, expected))

    def test_tabs_and_a_line_per_page_where_they_are_drawn(self):
        cx, cy = self.viewer.client_origin()
        for k, (name, _) in enumerate(PAGES):
            tab_x = self.scaled(harness.TAB_LEFTS[k] + harness.TAB_WIDTH // 2)
            self.viewer.click(tab_x, self.scaled(15))
            self.x.park_pointer()
            harness.poll(lambda: has(self.tabs[k], Atspi.StateType.SELECTED), APPEAR_TIMEOUT,
                         "tab %d to be selected by a press at its drawn place" % (k + 1), interval=0.1)
            self.viewer.settle()
            client = self.viewer.client_image()
            for j, tab in enumerate(self.tabs):
                with self.subTest(page=k + 1, tab=j + 1):
                    left = harness.TAB_LEFTS[j]
                    self.assertNear(extents(tab), (cx + self.scaled(left), cy + self.scaled(4),
                                                   self.scaled(left + harness.TAB_WIDTH) - self.scaled(left),
                                                   self.scaled(26) - self.scaled(4)), "tab %d's extents" % (j + 1))
            found = Atspi.Component.get_accessible_at_point(self.window, cx + tab_x, cy + self.scaled(15),
                                                            Atspi.CoordType.SCREEN)
            self.assertEqual(describe(found), describe(self.tabs[k]), "what lies under the pointer on the tab")

            # The first line of text of the page's first block: told where its ink is.
            e = listed(self.pages[name][1])[0]
            block = next(d for d in descendants(self.tabs[k]) if is_text_block(d))
            line = next(i for i, text in enumerate(e["lines"]) if text.strip())
            start = sum(len(text) + 1 for text in e["lines"][:line])
            r = Atspi.Text.get_range_extents(block, start, start + len(e["lines"][line]), Atspi.CoordType.SCREEN)
            x, y, w, h = r.x - cx, r.y - cy, r.width, r.height
            px, py = PAGE_RECT[:2]
            left, top, width, _ = e["box"]
            line_height = e["lineHeight"]
            self.assertNear((y, h), (self.scaled(py + top + line * line_height),
                                     self.scaled(py + top + (line + 1) * line_height)
                                     - self.scaled(py + top + line * line_height)), "page %d: the line's rows" % (k + 1))
            # Within the block and the frame's light panel: the ornament around it has dark lines of its own.
            first, last = harness.DESIGN["frame"]["panelColumnsOnPage"][k]
            columns = range(self.scaled(px + max(left, first)), self.scaled(px + min(left + width, last + 1)))
            ink = [(i, j) for j in range(y, y + h) for i in columns if is_ink(client.getpixel((i, j)))]
            self.assertTrue(ink, "page %d: no ink in the line's rows" % (k + 1))
            columns = [i for i, _ in ink]
            self.assertTrue(x - 2 <= min(columns) and max(columns) < x + w + 2,
                            "page %d: ink from column %d to %d, the line told at %d to %d"
                            % (k + 1, min(columns), max(columns), x, x + w))
            middle = Atspi.Component.get_accessible_at_point(self.window, cx + x + w // 2, cy + y + h // 2,
                                                             Atspi.CoordType.SCREEN)
            self.assertEqual(describe(middle), describe(block), "what lies under the pointer on the line")
            harness.save(client, "a11y-dense", "page%d.png" % k)


def main():
    missing = atspi.missing_requirements()
    if missing:
        print("skipped, missing: " + ", ".join(missing))
        sys.exit(harness.SKIP)
    if len(sys.argv) < 3:
        sys.exit("usage: test_atspi_dense.py <viewer> <page-tables tool> [unittest args]")
    atspi.PAGE_TABLES = sys.argv.pop(2)
    PAGES.extend((name, caption) for name, (caption, _) in read_pages().items())
    harness.main()


if __name__ == "__main__":
    main()
