# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The viewer as a blind user meets it: Debian's Orca reading it, driven with Orca's own commands.

Run as `/usr/bin/python3 test_orca.py <viewer-binary> <page-tables tool> [unittest args]`. What Orca says
is read back from its debug output; what Orca 43 never says (a page tab's "selected", a text's language)
is read over AT-SPI in the same session. Exits 77 (CTest's skip code) without Orca, speech-dispatcher,
the buses or the e2e harness.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
import orca_session  # noqa: E402
import test_atspi as atspi  # noqa: E402
from harness import APPEAR_TIMEOUT, CAPTION, PAGE_RECT  # noqa: E402

PAGES = []  # (page name, tab caption, [text block, ...]) in tab order, filled by main()

PAGE_TAB = "page tab"


def has_arabic(text):
    return any("\u0600" <= c <= "\u06ff" for c in text)


def has_latin(text):
    return any("a" <= c.lower() <= "z" for c in text)


class OrcaReadsTheViewer(atspi.AccessibilitySession):

    orca = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        harness.show_on_failure("what Orca wrote last", lambda: cls.orca.tail() if cls.orca else "")

    def _end_orca(self):
        cls = type(self)
        if cls.orca is not None:
            log = os.path.join(harness.artifact_dir("orca"), "orca-%s.log" % self._testMethodName)
            cls.orca.close(keep_log_as=log)
            cls.orca = None

    def setUp(self):
        # A fresh Orca for each viewer: Orca 48 keeps the objects it found gone by their address for a minute, and a
        # new viewer's objects may take the last one's addresses, which it would then pass over as gone.
        type(self).orca = orca_session.OrcaSession(self.x, self.bus)
        self.addCleanup(self._end_orca)
        self.orca.end_command()
        mark = self.orca.mark()
        self.viewer = self.launch()
        # Orca tells the window first; until then it has not met the viewer.
        self.opened = self.orca.wait_said(mark, lambda said: any(CAPTION in u for u in said), "Orca to name the window")
        self.report("window opened", self.opened)
        self.tabs = harness.poll(self._find_tabs, APPEAR_TIMEOUT, "the viewer's tabs on the accessibility bus",
                                 interval=0.2)

    def _find_tabs(self):
        atspi.drain_events()
        desktop = atspi.Atspi.get_desktop(0)
        for app in atspi.children(desktop):
            try:
                if app is None or app.get_process_id() != self.viewer.pid:
                    continue
                app.set_cache_mask(atspi.Atspi.Cache.NONE)
                self.app = app
                tab_list = [d for d in atspi.descendants(app) if d.get_role() == atspi.Atspi.Role.PAGE_TAB_LIST]
                return atspi.children(tab_list[0]) if tab_list else None
            except atspi.GLib.Error:
                continue
        return None

    def report(self, what, said):
        """Prints what Orca said, for the record of a run."""
        print("\n  Orca, %s: %r" % (what, said), flush=True)

    # -- doing as a user does

    def point_at(self, cx, cy):
        self.viewer.move(cx, cy)

    def click_tab(self, k):
        """A left click on tab k, pointer parked after; returns once Orca has told the switch."""
        mark = self.orca.mark()
        self.viewer.click(*harness.tab_centre(k))
        self.x.park_pointer()
        self.viewer.settle()
        self.orca.wait_said(mark, lambda said: any(PAGES[k][1] in u for u in said),
                            "Orca to tell the switch to tab %d" % (k + 1))
        # Mouse review may name the tab too, having seen the pointer there before it left.
        self.orca.wait_quiet()
        return self.orca.said_since(mark)

    def review(self, *keys, until, what):
        """Presses Orca's keys and returns what it said once until(said) holds."""
        mark = self.orca.mark()
        self.orca.press(*keys)
        return self.orca.wait_said(mark, until, what)

    def review_top(self):
        """Flat review from the top of the window: its first line, the four tabs."""
        return self.review("Insert+KP_Home", until=lambda said: any(PAGES[0][1] in u for u in said),
                           what="flat review's first line")

    def next_line(self, count=1):
        said = []
        for _ in range(count):
            said += self.review("KP_Page_Up", until=lambda s: len(s) >= 1, what="flat review's next line")
        return said

    # -- what the AT-SPI tree says

    def assertSelectedTab(self, k):
        for j, tab in enumerate(self.tabs):
            with self.subTest(shown=k + 1, tab=j + 1):
                self.assertEqual(atspi.has(tab, atspi.Atspi.StateType.SELECTED), j == k, "selected")
                self.assertTrue(atspi.has(tab, atspi.Atspi.StateType.SHOWING), "showing")

    def assertLooksClicked(self, k, what):
        try:
            harness.poll(lambda: harness.same_image(self.viewer.client_image(), self.pressed_looks[k]), APPEAR_TIMEOUT,
                         "the window to look as after a click on tab %d (%s)" % (k + 1, what), interval=0.1)
        except AssertionError:
            self.assertSameImage(self.viewer.client_image(), self.pressed_looks[k], what, "orca", "tab%d" % k)
            raise

    def lines_of(self, page, block):
        blocks = {b["name"]: b for b in PAGES[page][2]}
        return blocks[block]["lines"]

    # -- the tests

    def test_opening_names_the_window(self):
        self.assertTrue(any(u.startswith(CAPTION) and "frame" in u for u in self.opened), self.opened)

    def test_hovering_each_tab_header_names_that_tab(self):
        for shown in (0, 2):
            if shown:
                self.click_tab(shown)
            for k in (0, 1, 2, 3):
                with self.subTest(shown=shown + 1, hovered=k + 1):
                    mark = self.orca.mark()
                    self.point_at(*harness.tab_centre(k))
                    expected = "%s %s." % (PAGES[k][1], PAGE_TAB)
                    said = self.orca.wait_said(mark, lambda s: expected in s,
                                               "Orca to name tab %d under the pointer" % (k + 1))
                    self.orca.wait_quiet()
                    said = self.orca.said_since(mark)
                    self.report("tab %d hovered, page %d shown" % (k + 1, shown + 1), said)
                    self.assertEqual([u for u in said if PAGE_TAB in u][-1], expected, "the last tab named")
            self.x.park_pointer()

    def test_flat_review_lists_the_tabs_then_reads_the_page_line_by_line(self):
        top = self.review_top()
        self.report("flat review, top of the window", top)
        self.assertEqual(top[-1], " ".join(caption for _, caption, _ in PAGES))
        said = self.next_line(3)
        self.report("flat review, the next three lines", said)
        body = self.lines_of(0, "Label18")
        self.assertEqual([u.rstrip("\n").strip() for u in said], [line.strip() for line in body[:3]])

    def test_an_inset_block_is_heard_in_its_place_in_its_line(self):
        ox, oy = PAGE_RECT[0], PAGE_RECT[1]
        body = self.lines_of(0, "Label18")
        # Entering the body says it whole; moving within it says the line under the pointer.
        mark = self.orca.mark()
        self.point_at(ox + 300, oy + 40)
        self.orca.wait_said(mark, lambda s: any(body[0].strip() in u for u in s), "Orca to read the body")
        # Where in its line each inset is heard: after the line's colon, and within its run of spaces.
        cases = [("Label16", lambda line, inset: line.rstrip() + inset),
                 ("Label17", lambda line, inset: line[:line.index("  ")] + "    " + inset.strip() + "    "
                  + line[line.index("("):])]
        for name, heard in cases:
            with self.subTest(inset=name):
                block = next(b for b in PAGES[0][2] if b["name"] == name)
                self.assertEqual(block.get("host"), "Label18", "the program's rules put %s in the body" % name)
                left, top, width, height = block["box"]
                inset = self.lines_of(0, name)[0]
                mark = self.orca.mark()
                self.point_at(ox + left + width // 2, oy + top + height // 2)
                said = self.orca.wait_said(mark, lambda s: any(inset.strip() in u for u in s),
                                           "Orca to read the line holding %s" % name)
                self.report("pointer on %s" % name, said)
                line = body[block["hostLine"]]
                self.assertIn(heard(line, inset).strip(), [u.strip() for u in said])

    def test_flat_review_click_on_a_tab_switches_the_page_and_tells_it(self):
        self.review_top()
        # Item by item along the first line (a tab's caption word by word) to the third tab.
        for _ in range(8):
            said = self.review("KP_Right", until=lambda s: len(s) >= 1, what="flat review's next item")
            if said[-1].strip() == PAGES[2][1]:
                break
        else:
            self.fail("flat review never reached tab 3's caption")
        mark = self.orca.mark()
        self.orca.press("KP_Divide")
        # Orca's click moves the pointer onto the tab, so mouse review may name it before the switch is told.
        said = self.orca.wait_said(mark, lambda s: "%s %s." % (PAGES[2][1], PAGE_TAB) in s,
                                   "Orca to name tab 3 as it clicks it")
        self.report("flat review's click on tab 3", said)
        self.x.park_pointer()  # Orca leaves it on the tab, which then shows its hover outline
        self.assertLooksClicked(2, "flat review's click on tab 3")
        self.assertSelectedTab(2)

    def test_the_first_page_stays_reviewable_after_going_to_page_3_and_back(self):
        said = self.click_tab(2)
        self.report("clicked tab 3", said)
        self.review_top()
        third = self.next_line(2)
        self.report("page 3 reviewed", third)
        self.assertEqual(third[0].strip(), self.lines_of(2, "Label3")[0].strip())
        said = self.click_tab(0)
        self.report("clicked tab 1", said)
        self.assertSelectedTab(0)
        top = self.review_top()
        first = self.next_line(2)
        self.report("page 1 reviewed again", top + first)
        body = self.lines_of(0, "Label18")
        self.assertEqual([u.rstrip("\n").strip() for u in first], [line.strip() for line in body[:2]])

    def test_every_text_reports_its_language(self):
        """Each object's language as the program's rule gives it for its text (the page-tables tool), and each run's
        by its letters."""
        languages = atspi.page_languages()
        for k in (0, 1, 2, 3):
            if k:
                self.click_tab(k)
            self.assertSelectedTab(k)
            panel = atspi.children(self.tabs[k])[0]
            blocks = [b for b in atspi.children(panel) if atspi.is_text_block(b)]
            self.assertTrue(blocks)
            for tab, (name, _, _) in zip(self.tabs, PAGES):
                self.assertEqual(tab.get_object_locale(), languages[name], tab.get_name())
            for block in blocks:
                text = atspi.text_of(block)
                with self.subTest(page=k + 1, block=text[:20]):
                    tables = [b for b in PAGES[k][2] if atspi.heard_within(text, b)]
                    self.assertEqual(len(tables), 1, "the page's text blocks that read as %r" % text)
                    self.assertEqual(block.get_object_locale(), tables[0]["language"])
                    offset = 0
                    while offset < len(text):
                        attributes, start, end = self.attribute_run(block, offset)
                        run = text[start:end]
                        self.assertGreater(end, offset)
                        if has_arabic(run):
                            self.assertEqual(attributes.get("language"), "ar", run)
                        if has_latin(run):
                            self.assertEqual(attributes.get("language"), "fr", run)
                        offset = end

    @staticmethod
    def attribute_run(block, offset):
        run = atspi.Atspi.Text.get_attribute_run(block, offset, False)
        return run[0], run.start_offset, run.end_offset


def main():
    missing = atspi.missing_requirements() + orca_session.missing()
    harness.stand_aside(missing)
    if len(sys.argv) < 3:
        sys.exit("usage: test_orca.py <viewer> <page-tables tool> [unittest args]")
    atspi.PAGE_TABLES = sys.argv.pop(2)
    PAGES.extend((name, caption, blocks) for name, (caption, blocks) in atspi.read_pages().items())
    harness.main()


if __name__ == "__main__":
    main()
