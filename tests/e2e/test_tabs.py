# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Mouse presses on the tab strip: which ones select a page, and when."""

import harness
from harness import DESIGN, TAB_LEFTS, TAB_WIDTH, tab_centre

LEFT, MIDDLE, RIGHT = 1, 2, 3
PAGE_POINT = (265, 400)  # inside the page area, away from the strip


def inside_points(k):
    """Points of tab k near its edges, inside the part of the tab that shows."""
    left = TAB_LEFTS[k]
    return [(left + 62, 15), (left + 62, 4), (left + 62, 25), (left + 3, 25), (left + TAB_WIDTH - 4, 25)]


# Points of the strip that belong to no tab.
OFF_TAB_POINTS = (
    [(left + 62, y) for left in TAB_LEFTS for y in (0, 3)]                          # rows above the tabs
    + [(left - gap, y) for left in TAB_LEFTS[1:] for gap in (1, 4) for y in (5, 25)]  # gaps between tabs
    + [(0, 15), (4, 15), (4, 25)]                                                    # left of the first tab
    + [(TAB_LEFTS[-1] + TAB_WIDTH, 15), (TAB_LEFTS[-1] + TAB_WIDTH, 25), (530, 15)]   # right of the last tab
)


class TabPresses(harness.SessionTestCase):

    def setUp(self):
        self.viewer = self.launch()
        self.start, self.pages = self.viewer.page_references()

    def assertShows(self, k, what):
        self.viewer.settle()
        shown = self.viewer.page_image()
        if not harness.same_image(shown, self.pages[k]):
            self.viewer.select_tab(k)  # so that the next case starts where it should
        self.assertSameImage(shown, self.pages[k], what, "tabs", "page%d" % k)

    def test_first_tab_shown_at_start_and_each_tab_has_its_own_page(self):
        self.assertSameImage(self.start, self.pages[0], "page at start against the first tab's page",
                             "tabs", "start")
        for a in range(4):
            for b in range(a + 1, 4):
                self.assertFalse(harness.same_image(self.pages[a], self.pages[b]),
                                 "tabs %d and %d show the same page" % (a + 1, b + 1))
        for k, page in enumerate(self.pages):
            harness.save(page, "tabs", "page%d.png" % k)

    def test_left_or_right_press_selects_at_once(self):
        cases = [(k, point, LEFT) for k in range(4) for point in inside_points(k)]
        cases += [(k, inside_points(k)[0], RIGHT) for k in range(4)]
        for k, (x, y), button in cases:
            case = "button %d pressed on tab %d at %s" % (button, k + 1, (x, y))
            self.viewer.select_tab((k + 1) % 4)
            self.viewer.press(x, y, button)
            try:
                # Shown while the button is still down.
                try:
                    harness.poll(lambda: harness.same_image(self.viewer.page_image(), self.pages[k]),
                                 harness.APPEAR_TIMEOUT, "the tab's page (%s)" % case)
                except AssertionError:
                    self.assertSameImage(self.viewer.page_image(), self.pages[k], case, "tabs", "press")
                    raise
            finally:
                # Released over another tab: the release undoes nothing and selects nothing.
                self.viewer.move(*tab_centre((k + 2) % 4))
                self.viewer.release(button)
            self.assertShows(k, case + ", released over tab %d" % ((k + 2) % 4 + 1))

    def test_middle_press_never_selects(self):
        for selected in (0, 3):
            self.viewer.select_tab(selected)
            for k in range(4):
                with self.subTest(selected=selected + 1, pressed=k + 1):
                    self.viewer.click(*tab_centre(k), button=MIDDLE)
                    self.assertShows(selected, "middle press on tab %d" % (k + 1))

    def test_presses_off_the_tabs_do_nothing(self):
        # Two selections, so that a press taken for any tab shows somewhere.
        for selected in (0, 3):
            self.viewer.select_tab(selected)
            for button in (LEFT, RIGHT):
                for point in OFF_TAB_POINTS:
                    with self.subTest(selected=selected + 1, button=button, point=point):
                        self.viewer.click(*point, button=button)
                        self.assertShows(selected, "press at %s" % (point,))

    def test_presses_on_the_page_do_nothing(self):
        self.viewer.select_tab(2)
        for button in (LEFT, MIDDLE, RIGHT):
            with self.subTest(button=button):
                self.viewer.click(*PAGE_POINT, button=button)
                self.assertShows(2, "press on the page")

    def test_a_held_press_carried_below_a_tab_selects_nothing(self):
        # The rows a tab's rectangle reaches below the band lie under the page; a button held from a gap brings
        # the pointer there still addressed to the strip, and a second button pressed there is no press on a tab.
        strip, page_top = DESIGN["strip"], DESIGN["page"]["box"][1]
        last_row = strip["tabsTop"] + strip["height"] - 1
        self.viewer.select_tab(0)
        for k in range(1, 4):
            for row in (page_top, last_row):
                with self.subTest(tab=k + 1, row=row):
                    self.viewer.press(TAB_LEFTS[k] - 2, strip["height"] // 2, LEFT)
                    self.viewer.press(TAB_LEFTS[k] + TAB_WIDTH // 2, row, RIGHT)
                    self.viewer.release(RIGHT)
                    self.viewer.release(LEFT)
                    self.assertShows(0, "right press at row %d below tab %d, left held from the gap" % (row, k + 1))


if __name__ == "__main__":
    harness.main()
