# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader sees of the help window, read back over AT-SPI.

Run as `/usr/bin/python3 test_atspi.py <viewer-binary> <page-tables tool> [unittest args]`;
the tool prints the pages' tables as JSON, the ones the window is built from.
Exits 77 (CTest's skip code) when D-Bus, the AT-SPI
bus or its Python bindings are missing, or when the e2e harness skips.
"""

import json
import os
import subprocess
import sys
import warnings

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import buses  # noqa: E402
import harness  # noqa: E402
from harness import APPEAR_TIMEOUT, CAPTION, CLIENT_SIZE, PAGE_RECT  # noqa: E402

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    _GI_ERROR = None
except (ImportError, ValueError) as exc:  # reported as a skip
    _GI_ERROR = exc

# Tab order: page component, tab caption; filled from the tables by main().
PAGES = []

# A text engine measures a little differently from the one the layout was made
# with; the kept edge is exact, the width only close.
WIDTH_TOLERANCE = 0.1

PAGE_TABLES = None  # the page-tables tool, set by main()

# What a page switch tells screen readers.
EVENTS = ("object:selection-changed", "object:state-changed:showing", "object:state-changed:visible",
          "object:state-changed:selected")


def read_pages():
    """{page name: (tab caption, [text block, ...] in child order)}, from the program's own tables and rules.

    A one-line block standing in a line of another block is heard within that line: the tool gives it "host",
    the other block's name, and "hostLine", the line's index; here the host lists it under "insets".
    """
    out = subprocess.run([PAGE_TABLES], check=True, capture_output=True).stdout
    pages = {}
    for page in json.loads(out):
        blocks = [dict(c, box=tuple(c["box"]), insets=[]) for c in page["children"] if c["kind"] == "text"]
        by_name = {b["name"]: b for b in blocks}
        for inset in blocks:
            if "host" in inset:
                by_name[inset["host"]]["insets"].append(inset)
        pages[page["name"]] = (page["caption"], blocks)
    return pages


def page_languages():
    """{page name: the language its tab is in}, by the program's own rule."""
    out = subprocess.run([PAGE_TABLES], check=True, capture_output=True).stdout
    return {page["name"]: page["language"] for page in json.loads(out)}


def listed(blocks):
    """The blocks a screen reader meets as objects of their own: all but the insets."""
    return [b for b in blocks if "host" not in b]


def heard_within(text, block):
    """Whether text reads as the block's lines, each inset within the line it completes."""
    lines = text.split("\n")
    if len(lines) != len(block["lines"]):
        return False
    for i, (heard, line) in enumerate(zip(lines, block["lines"])):
        for inset in block["insets"]:
            if inset["hostLine"] == i:
                at = heard.find(inset["lines"][0])
                if at < 0:
                    return False
                heard = heard[:at] + heard[at + len(inset["lines"][0]):]
        if heard != line:
            return False
    return True


def missing_requirements():
    absent = buses.missing()
    if _GI_ERROR is not None:
        absent.append("python modules (%s)" % _GI_ERROR)
    return absent


# --------------------------------------------------------------------------
# reading the accessible tree


def states(obj):
    return set(obj.get_state_set().get_states())


def has(obj, state):
    return obj.get_state_set().contains(state)


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def descendants(obj):
    for child in children(obj):
        yield child
        yield from descendants(child)


def extents(obj):
    e = Atspi.Component.get_extents(obj, Atspi.CoordType.SCREEN)
    return e.x, e.y, e.width, e.height


def text_of(obj):
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def describe(obj):
    return "%s %r" % (obj.get_role_name(), obj.get_name())


def is_text_block(obj):
    # Qt gives static text the label role; AT-SPI's static role would do as well.
    return obj.get_role() in (Atspi.Role.LABEL, Atspi.Role.STATIC)


def action_name_and_description(obj, i):
    # libatspi deprecates these getters, and its Python binding offers no others.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return Atspi.Action.get_action_name(obj, i), Atspi.Action.get_action_description(obj, i)


def drain_events():
    """Lets libatspi hand over every event it has received."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def has_arabic(text):
    return any("\u0600" <= c <= "\u06ff" for c in text)


def has_latin(text):
    return any("a" <= c.lower() <= "z" for c in text)


def pressed_looks(x):
    """The client area of a viewer of its own after a left click on each tab, pointer gone, fades ended."""
    tabs = len(harness.TAB_LEFTS)
    x.park_pointer()
    viewer = x.launch()
    try:
        viewer.wait_window()
        looks = [None] * tabs
        for k in list(range(1, tabs)) + [0]:
            viewer.click(*harness.tab_centre(k))
            x.park_pointer()
            looks[k] = steady_client_image(viewer)
        return looks
    finally:
        viewer.kill()


def steady_client_image(viewer, rounds=3):
    """The client area once the last few grabs, a poll interval apart, agree: the strip's fades have ended."""
    shots = []

    def steady():
        viewer.settle()
        shots.append(viewer.client_image())
        return len(shots) >= rounds and all(harness.same_image(shot, shots[-1]) for shot in shots[-rounds:])
    harness.poll(steady, APPEAR_TIMEOUT, "the window to stop changing", interval=0.1)
    return shots[-1]


# --------------------------------------------------------------------------
# the tests


class AccessibilitySession(harness.SessionTestCase):
    """A private accessibility bus with libatspi on it, and how each tab looks once clicked."""

    takes_pressed_looks = True  # whether the class needs each tab's look once clicked

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.bus = buses.AccessibilityBus(cls.x)
            # libatspi finds the bus through these when it first needs it.
            os.environ.pop("AT_SPI_BUS_ADDRESS", None)
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.bus.address
            os.environ["DISPLAY"] = cls.x.display_name
            Atspi.init()
            cls.atspi_up = True
            # Method calls wait 0.8 s by default: too little on a loaded machine.
            Atspi.set_timeout(int(harness.REPLY_TIMEOUT * 1000), int(APPEAR_TIMEOUT * 1000))
            cls.before_viewers()
            cls.pressed_looks = pressed_looks(cls.x) if cls.takes_pressed_looks else None
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def before_viewers(cls):
        """What must be in place before the first viewer starts."""

    @classmethod
    def listen(cls, record):
        """Registers for EVENTS, before any viewer starts, so that every viewer sends them from the start; each event
        goes to cls.events as record(event) makes it. The class's tear-down deregisters."""
        cls.events = []
        cls.listener = Atspi.EventListener.new(lambda event: cls.events.append(record(event)))
        for kind in EVENTS:
            cls.listener.register(kind)

    @classmethod
    def tearDownClass(cls):
        listener = cls.__dict__.get("listener")
        if listener is not None:
            for kind in EVENTS:
                listener.deregister(kind)
            cls.listener = None
        if cls.__dict__.get("atspi_up"):
            Atspi.exit()
            cls.atspi_up = False
        bus = cls.__dict__.get("bus")
        if bus is not None:
            bus.close()
            cls.bus = None
        super().tearDownClass()


class ScreenReaderView(AccessibilitySession):

    @classmethod
    def setUpClass(cls):
        cls.pages = read_pages()
        super().setUpClass()

    @classmethod
    def before_viewers(cls):
        cls.listen(lambda event: (event.type, event.detail1, event.source))

    def setUp(self):
        self.viewer = self.launch()
        self.app, self.window = harness.poll(self._find_application, APPEAR_TIMEOUT,
                                             "the viewer's window on the accessibility bus", interval=0.2)
        # Ask the viewer every time: a cached state would hide what a tab click changes.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.tab_list = self._only(d for d in descendants(self.window) if d.get_role() == Atspi.Role.PAGE_TAB_LIST)
        self.tab_row = [c for c in children(self.tab_list) if c.get_role() == Atspi.Role.PAGE_TAB]
        # By caption, so that a fault in the order shows in one test only.
        by_caption = {t.get_name(): t for t in self.tab_row}
        self.tabs = [by_caption.get(caption) for _, caption in PAGES]
        missing = [caption for (_, caption), tab in zip(PAGES, self.tabs) if tab is None]
        self.assertFalse(missing, "no page tab named %s among %s" % (missing, [describe(t) for t in self.tab_row]))

    def _find_application(self):
        # Let libatspi take in the registry's news of applications come and gone.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is None:
                continue
            try:
                if app.get_process_id() != self.viewer.pid:
                    continue
                for window in children(app):
                    if window.get_name() == CAPTION:
                        return app, window
            except GLib.Error:
                continue  # an application that went away while we asked
        return None

    def _only(self, objects):
        found = list(objects)
        self.assertEqual(len(found), 1, "expected one, found %s" % [describe(o) for o in found])
        return found[0]

    # -- expectations

    def page_origin(self):
        ox, oy = self.viewer.client_origin()
        return ox + PAGE_RECT[0], oy + PAGE_RECT[1]

    def tab_of(self, page_name):
        return self.tabs[[name for name, _ in PAGES].index(page_name)]

    def text_blocks(self, tab):
        return [d for d in descendants(tab) if is_text_block(d)]

    def panel_of(self, tab):
        return self._only(children(tab))

    def assertPageTexts(self, page_name, shown):
        """The tab's text blocks read as the page's captions, in child order, at their boxes; an inset block is
        heard within the line it completes."""
        tab = self.tab_of(page_name)
        _, all_blocks = self.pages[page_name]
        expected = listed(all_blocks)
        blocks = self.text_blocks(tab)
        self.assertEqual(len(blocks), len(expected),
                         "%s: text blocks %s, expected %s" % (page_name, [describe(b) for b in blocks],
                                                             [e["name"] for e in expected]))
        px, py = self.page_origin()
        cx, cy = self.viewer.client_origin()
        panel = self.panel_of(tab)
        self.assertEqual(has(panel, Atspi.StateType.SHOWING), shown, "the page's panel showing")
        if shown:
            self.assertEqual(extents(panel), (px, py, PAGE_RECT[2], PAGE_RECT[3]), "the page's panel")
        for block, e in zip(blocks, expected):
            with self.subTest(page=page_name, block=e["name"]):
                text = text_of(block)
                self.assertTrue(heard_within(text, e), "text %r" % text)
                self.assertEqual(block.get_name(), text, "accessible name")
                self.assertIn("Text", block.get_interfaces())
                self.assertEqual(Atspi.Text.get_character_count(block), len(text))
                self.assertEqual(has(block, Atspi.StateType.SHOWING), shown, "showing")
                self.assertEqual(has(block, Atspi.StateType.VISIBLE), shown, "visible")
                if not shown:
                    continue
                x, y, w, h = extents(block)
                left, top, width, _ = e["box"]
                self.assertEqual(y, py + top, "top edge")
                self.assertEqual(h, len(e["lines"]) * e["lineHeight"], "height")
                if e["rtl"]:
                    self.assertEqual(x + w, px + left + width, "right edge, which a right-to-left block keeps")
                else:
                    self.assertEqual(x, px + left, "left edge, which a left-to-right block keeps")
                self.assertLessEqual(abs(w - width), max(4, WIDTH_TOLERANCE * width), "width %d" % w)
                self.assertTrue(cx <= x and x + w <= cx + CLIENT_SIZE[0] and cy <= y and y + h <= cy + CLIENT_SIZE[1],
                                "extents %s outside the client area" % ((x, y, w, h),))

    def assertSelected(self, k):
        """Tab k selected and its page shown; every tab showing and visible on the strip, at its header."""
        cx, cy = self.viewer.client_origin()
        for j, tab in enumerate(self.tabs):
            with self.subTest(selected=k, tab=j):
                self.assertEqual(has(tab, Atspi.StateType.SELECTED), j == k, "selected")
                self.assertTrue(has(tab, Atspi.StateType.SHOWING), "showing")
                self.assertTrue(has(tab, Atspi.StateType.VISIBLE), "visible")
                self.assertEqual(extents(tab), (cx + harness.TAB_LEFTS[j], cy + 4, harness.TAB_WIDTH, 22),
                                 "the tab's header on the strip")
        for j, (name, _) in enumerate(PAGES):
            self.assertPageTexts(name, shown=j == k)

    def assertNothingFocusable(self):
        for obj in [self.app, *descendants(self.app)]:
            s = states(obj)
            self.assertNotIn(Atspi.StateType.FOCUSABLE, s, describe(obj))
            self.assertNotIn(Atspi.StateType.FOCUSED, s, describe(obj))

    # -- tests

    def test_window_is_a_frame_named_by_its_caption_and_covers_the_client_area(self):
        self.assertEqual(self.window.get_name(), CAPTION)
        self.assertEqual(self.window.get_role(), Atspi.Role.FRAME, describe(self.window))
        for obj in (self.app, self.window, self.tab_list):
            self.assertEqual(obj.get_object_locale(), "ar", describe(obj))
        ox, oy = self.viewer.client_origin()
        self.assertEqual(extents(self.window), (ox, oy, *CLIENT_SIZE))

    def test_four_page_tabs_in_order_the_first_selected(self):
        self.assertEqual([t.get_name() for t in self.tab_row], [caption for _, caption in PAGES])
        self.assertEqual([t.get_index_in_parent() for t in self.tabs], list(range(len(PAGES))))
        for tab, (name, _) in zip(self.tabs, PAGES):
            self.assertIn(Atspi.StateType.SELECTABLE, states(tab))
            # What the page holds, said with the tab: the first line of its topmost text block (its heading).
            top = min(listed(self.pages[name][1]), key=lambda b: b["box"][1])
            self.assertEqual(tab.get_description(), next(line.strip() for line in top["lines"] if line.strip()))
        self.assertSelected(0)
        # Selecting a page brings it to the front; the tabs keep their order.
        self.viewer.select_tab(2)
        harness.poll(lambda: has(self.tabs[2], Atspi.StateType.SELECTED), APPEAR_TIMEOUT, "tab 3 to be selected")
        row = [c.get_name() for c in children(self.tab_list) if c.get_role() == Atspi.Role.PAGE_TAB]
        self.assertEqual(row, [caption for _, caption in PAGES], "after selecting tab 3")

    def test_search_page_reads_as_shown(self):
        self.assertPageTexts("AdvOfficePage6", shown=True)
        # Independent of the page sources: the long block's shape and its quoted examples.
        names = [e["name"] for e in listed(self.pages["AdvOfficePage6"][1])]
        block = self.text_blocks(self.tab_of("AdvOfficePage6"))[names.index("Label18")]
        lines = block.get_name().split("\n")
        self.assertEqual(len(lines), 27)
        self.assertEqual([i + 1 for i, line in enumerate(lines) if line == ""], [6, 12, 20, 25])
        for word in ('"لهم"', '"في ما"', '"فيما"', '"رحمة"', '"رحمت "'):
            self.assertIn(word, block.get_name())
        self.assertTrue(lines[0].endswith(" "), "trailing spaces are kept")
        self.assertTrue(lines[4].startswith("  "), "leading spaces are kept")
        # The insets are heard where they stand: after line 23's colon, and in line 27's run of spaces.
        self.assertTrue(lines[22].endswith(":أ.شهدوا أ.نبئكم أ.مة "), lines[22])
        self.assertIn("آلآن،    اللا.    (اللا", lines[26])

    def test_clicking_a_tab_moves_the_selection_and_the_shown_texts(self):
        for k in (2, 1, 3, 0):
            self.viewer.select_tab(k)
            harness.poll(lambda: has(self.tabs[k], Atspi.StateType.SELECTED), APPEAR_TIMEOUT,
                         "tab %d to be selected" % (k + 1), interval=0.1)
            self.assertSelected(k)

    def test_nothing_takes_the_focus(self):
        self.assertNothingFocusable()
        self.viewer.activate()
        for k in (3, 0):
            self.viewer.select_tab(k)
            self.assertNothingFocusable()

    def test_a_point_finds_the_tab_or_text_under_it(self):
        cx, cy = self.viewer.client_origin()
        for shown in (0, 2):
            if shown:
                self.viewer.select_tab(shown)
            for k, tab in enumerate(self.tabs):
                with self.subTest(shown=shown + 1, header=k + 1):
                    x, y = harness.tab_centre(k)
                    found = Atspi.Component.get_accessible_at_point(self.window, cx + x, cy + y,
                                                                    Atspi.CoordType.SCREEN)
                    self.assertEqual(describe(found), describe(tab))
            for block in self.text_blocks(self.tabs[shown]):
                with self.subTest(shown=shown + 1, block=block.get_name()[:20]):
                    # The middle of the block's first character: nothing lies over it.
                    e = Atspi.Text.get_character_extents(block, 0, Atspi.CoordType.SCREEN)
                    found = Atspi.Component.get_accessible_at_point(
                        self.window, e.x + e.width // 2, e.y + e.height // 2, Atspi.CoordType.SCREEN)
                    self.assertEqual(describe(found), describe(block))

    def test_nothing_reaches_out_of_the_window(self):
        frame = extents(self.window)
        for shown in (0, 1):
            if shown:
                self.viewer.select_tab(shown)
            for obj in descendants(self.window):
                if not has(obj, Atspi.StateType.SHOWING):
                    continue
                x, y, w, h = extents(obj)
                with self.subTest(shown=shown + 1, obj=describe(obj)[:40]):
                    self.assertTrue(frame[0] <= x and x + w <= frame[0] + frame[2] and frame[1] <= y
                                    and y + h <= frame[1] + frame[3], "extents %s beyond %s" % ((x, y, w, h), frame))

    def test_text_blocks_have_their_lines_where_they_are_drawn(self):
        for k, (name, _) in enumerate(PAGES):
            if k:
                self.viewer.select_tab(k)
            for block, e in zip(self.text_blocks(self.tabs[k]), listed(self.pages[name][1])):
                line_height = e["lineHeight"]
                bx, by, bw, bh = extents(block)
                offset, line = 0, 0
                count = Atspi.Text.get_character_count(block)
                while offset < count:
                    with warnings.catch_warnings():
                        warnings.simplefilter("ignore", DeprecationWarning)
                        r = Atspi.Text.get_text_at_offset(block, offset, Atspi.TextBoundaryType.LINE_START)
                    with self.subTest(page=name, block=e["name"], line=line + 1):
                        self.assertEqual(r.start_offset, offset)
                        x, y, w, h = self.range_extents(block, r.start_offset, r.end_offset)
                        top = by + line * line_height
                        if any(i["hostLine"] == line for i in e["insets"]):
                            # The inset, in a larger face, stands a little out of the line.
                            self.assertTrue(y <= top and top + line_height <= y + h < top + 2 * line_height,
                                            "the line with its inset: %s" % ((x, y, w, h),))
                        else:
                            # Empty where the line starts, it stands where the caret would: Orca 48 finds a
                            # block's first line on the screen by the empty ones too.
                            ex, ey, ew, eh = self.range_extents(block, r.start_offset, r.start_offset)
                            self.assertEqual((ey, ew, eh), (top, 0, line_height), "an empty range at the line's start")
                            self.assertTrue(bx <= ex <= bx + bw + 1, "the empty range within the block across")
                        if r.content.strip() and not any(i["hostLine"] == line for i in e["insets"]):
                            self.assertEqual(y, top, "the line's top")
                            self.assertEqual(h, line_height, "one line high")
                            self.assertTrue(bx <= x and x + w <= bx + bw + 1, "within the block across")
                        # Each character is found where it is drawn: itself, or one drawn with it in the same place
                        # (a ligature's other letter).
                        for i in range(r.start_offset, r.end_offset, 5):
                            c = Atspi.Text.get_character_extents(block, i, Atspi.CoordType.SCREEN)
                            if c.width <= 1:
                                continue
                            mx, my = c.x + c.width // 2, c.y + c.height // 2
                            found = Atspi.Text.get_offset_at_point(block, mx, my, Atspi.CoordType.SCREEN)
                            f = Atspi.Text.get_character_extents(block, found, Atspi.CoordType.SCREEN)
                            self.assertTrue(r.start_offset <= found < r.end_offset and f.x <= mx < f.x + f.width
                                            and f.y <= my < f.y + f.height,
                                            "character %d at its own middle: found %d" % (i, found))
                        # Right to left, a line's first letter lies right of its last.
                        letters = [i for i in range(r.start_offset, r.end_offset) if r.content[i - offset].isalpha()]
                        if e["rtl"] and has_arabic(r.content) and not has_latin(r.content) and len(letters) > 1:
                            first = Atspi.Text.get_character_extents(block, letters[0], Atspi.CoordType.SCREEN)
                            last = Atspi.Text.get_character_extents(block, letters[-1], Atspi.CoordType.SCREEN)
                            self.assertGreater(first.x, last.x, "reading order")
                    offset, line = max(r.end_offset, offset + 1), line + 1
                self.assertEqual(line, len(e["lines"]), "%s: lines" % e["name"])

    def test_every_block_reads_unit_by_unit_to_its_end(self):
        """Word by word, sentence by sentence and line by line, as a screen reader reads on: the units follow each
        other across the whole text, and the end, where Qt's own rules never answer, answers with the last unit."""
        boundaries = (Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.SENTENCE_START,
                      Atspi.TextBoundaryType.LINE_START)
        for k, (name, _) in enumerate(PAGES):
            for block in self.text_blocks(self.tabs[k]):
                text = text_of(block)
                count = len(text)
                for boundary in boundaries:
                    with self.subTest(page=name, block=text[:20], boundary=boundary.value_nick):
                        with warnings.catch_warnings():
                            warnings.simplefilter("ignore", DeprecationWarning)
                            read, offset = [], 0
                            while offset < count and len(read) <= count:
                                r = Atspi.Text.get_text_at_offset(block, offset, boundary)
                                self.assertEqual((r.start_offset, r.content), (offset, text[offset:r.end_offset]))
                                read.append(r.content)
                                offset = r.end_offset
                            self.assertEqual("".join(read), text)
                            for end in (count, -1):
                                r = Atspi.Text.get_text_at_offset(block, end, boundary)
                                self.assertEqual((r.end_offset, r.content), (count, read[-1] if read else ""),
                                                 "at %d" % end)
                # GetText: the widest range is the whole text, a reversed one nothing.
                self.assertEqual(Atspi.Text.get_text(block, -2 ** 31, 2 ** 31 - 1), text)
                self.assertEqual(Atspi.Text.get_text(block, 5, 2), "")

    @staticmethod
    def range_extents(block, start, end):
        r = Atspi.Text.get_range_extents(block, start, end, Atspi.CoordType.SCREEN)
        return r.x, r.y, r.width, r.height

    # -- what a screen reader's own commands do

    def select_through(self, path, k):
        if path == "selection":
            return Atspi.Selection.select_child(self.tab_list, k)
        return Atspi.Action.do_action(self.tabs[k], 0)

    def take_events(self):
        """The events received so far; a call to the viewer first, so that all it sent before has arrived."""
        self.app.get_name()
        drain_events()
        taken, self.events[:] = list(self.events), []
        return taken

    def assertLooksPressed(self, k, what):
        """Strip and page as after a left click on tab k, once the press fade has ended."""
        expected = self.pressed_looks[k]
        try:
            harness.poll(lambda: harness.same_image(self.viewer.client_image(), expected), APPEAR_TIMEOUT,
                         "the window to look as after a click on tab %d (%s)" % (k + 1, what), interval=0.1)
        except AssertionError:
            self.assertSameImage(self.viewer.client_image(), expected, what, "a11y", "tab%d" % k)
            raise

    def test_tab_list_offers_selection_and_each_tab_a_press_action(self):
        self.assertIn("Selection", self.tab_list.get_interfaces())
        self.assertEqual(Atspi.Selection.get_n_selected_children(self.tab_list), 1)
        self.assertEqual(Atspi.Selection.get_selected_child(self.tab_list, 0).get_name(), PAGES[0][1])
        self.assertEqual([Atspi.Selection.is_child_selected(self.tab_list, k) for k in range(4)],
                         [True, False, False, False])
        for tab in self.tabs:
            with self.subTest(tab=tab.get_name()):
                self.assertIn("Action", tab.get_interfaces())
                self.assertEqual(Atspi.Action.get_n_actions(tab), 1)
                name, description = action_name_and_description(tab, 0)
                self.assertEqual(name, "press")
                self.assertTrue(Atspi.Action.get_localized_name(tab, 0))
                self.assertTrue(has_arabic(description) and has_latin(description), description)
                self.assertEqual(Atspi.Action.get_key_binding(tab, 0), "")
        # The one selected page cannot be unselected, and no second one added.
        self.assertFalse(Atspi.Selection.clear_selection(self.tab_list))
        self.assertFalse(Atspi.Selection.deselect_child(self.tab_list, 0))
        self.assertFalse(Atspi.Selection.select_all(self.tab_list))
        self.assertEqual(Atspi.Selection.get_n_selected_children(self.tab_list), 1)
        self.assertTrue(Atspi.Selection.is_child_selected(self.tab_list, 0))

    def test_selecting_through_accessibility_does_what_a_click_does(self):
        self.take_events()
        # Each page through each path, from various pages.
        steps = [("selection", 2), ("action", 1), ("selection", 3), ("action", 0),
                 ("action", 2), ("selection", 1), ("action", 3), ("selection", 0)]
        for (_, previous), (path, k) in zip([(None, 0)] + steps, steps):
            what = "tab %d selected through the %s" % (k + 1, path)
            with self.subTest(what):
                self.assertTrue(self.select_through(path, k), what)
                self.assertLooksPressed(k, what)
                if (path, k) == ("selection", 2):
                    harness.save(self.viewer.window_image(), "a11y", "copying-selected-through-accessibility.png")
                self.assertSelected(k)
                self.assertEqual(Atspi.Selection.get_selected_child(self.tab_list, 0).get_name(), PAGES[k][1])
                self.assertNothingFocusable()

                # Told to screen readers: the tab list's selection changed, the two tabs' selected states, the new
                # page's texts showing and visible, the old one's neither.
                events = self.take_events()
                changed = [e for e in events if e[0] == "object:selection-changed"]
                self.assertEqual([source.get_role() for _, _, source in changed], [Atspi.Role.PAGE_TAB_LIST])
                selected = [(source.get_name(), detail) for kind, detail, source in events
                            if kind == "object:state-changed:selected"]
                self.assertEqual(sorted(selected), sorted([(PAGES[previous][1], 0), (PAGES[k][1], 1)]))
                for state in ("showing", "visible"):
                    for detail, page in ((1, k), (0, previous)):
                        told = sorted(source.get_name() for kind, d, source in events
                                      if kind == "object:state-changed:" + state and d == detail
                                      and is_text_block(source))
                        expected = sorted(b.get_name() for b in self.text_blocks(self.tabs[page]))
                        self.assertEqual(told, expected, "texts whose %s became %d" % (state, detail))

    def test_selecting_the_shown_page_changes_nothing(self):
        for shown in (0, 2):
            if shown:
                self.assertTrue(self.select_through("selection", shown))
                self.assertLooksPressed(shown, "tab %d selected" % (shown + 1))
            self.take_events()
            for path in ("selection", "action"):
                what = "shown tab %d selected again through the %s" % (shown + 1, path)
                with self.subTest(what):
                    self.assertTrue(self.select_through(path, shown), what)
                    self.viewer.settle()
                    # A press fade would show the Hot look for a moment: there is none.
                    self.assertSameImage(self.viewer.client_image(), self.pressed_looks[shown], what,
                                         "a11y", "reselect%d" % shown)
                    self.assertEqual(self.take_events(), [], what)
                    self.assertSelected(shown)


def main():
    missing = missing_requirements()
    harness.stand_aside(missing)
    global PAGE_TABLES
    if len(sys.argv) < 3:
        sys.exit("usage: test_atspi.py <viewer> <page-tables tool> [unittest args]")
    PAGE_TABLES = sys.argv.pop(2)
    PAGES.extend((name, caption) for name, (caption, _) in read_pages().items())
    harness.main()


if __name__ == "__main__":
    main()
