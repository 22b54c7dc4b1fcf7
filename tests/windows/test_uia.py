# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a Windows screen reader finds of the help window through UI Automation: the Windows executable under Wine,
in Xvfb under openbox, its providers read by uia-core.c standing in for Windows' UIAutomationCore.dll (a native
override in the test's own prefix), asked by uia-tree.exe at start, after mouse presses on tabs, and to make the
pattern calls a screen reader's commands make (Select, AddToSelection, Invoke).

Run as `/usr/bin/python3 test_uia.py <zorvane-help.exe> <window-facts.exe> <uia-tree.exe> <uiautomationcore.dll>
<page-tables tool> [unittest args]`; the tool prints the pages' tables as JSON, the ones the window is built from.
Exits 77 (CTest's skip code) without what the end-to-end harness needs; without Wine or the executables it fails,
since the test is only registered for a Windows build that was made.

Wine's own core would not do: under Wine 8 a client in another process gets the window and no further, and the
viewer's GUI thread deadlocks on the first step below it. Wine 10's core reads the tree and its events across
processes (test_uia_core.py), but its pattern calls (GetCurrentPattern, Select, AddToSelection, Invoke) are stubs
answering E_NOTIMPL: they stay here, in a run of their own, until Wine implements them.
"""

import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from harness import CAPTION, PAGE_COLOUR, TAB_LEFTS, TAB_WIDTH  # noqa: E402

FACTS = TREE = CORE = PAGE_TABLES = None  # set by main()
# Tab order: (page component, tab caption, [(text block component, its caption with lines joined by newlines)]).
PAGES = []

# One element a line: indentation, control type, "name", [automation id], (x,y,w,h) on the screen, flags, and
# for an element with the Selection pattern the names of what it holds selected, each selection:"name". The
# pattern call asked for and the events raised since the previous request come first, each "called
# <method>:<result> " or "event <kind> " and the element it names.
QUOTED = r'"((?:[^"\\]|\\.)*)"'
LINE = re.compile(r'^((?:called|event) \S+ )?( *)(\w+) ' + QUOTED + r' \[(.*)\] \((-?\d+),(-?\d+),(\d+),(\d+)\)'
                  r'((?: [a-z]+)*)((?: selection:' + QUOTED.replace("(", "(?:", 1) + r')*)$')
SELECTED = re.compile(r'selection:' + QUOTED)
ESCAPES = {"n": "\n", "r": "\r"}

# The tabs' row band reaches four rows under the strip, where the shown page covers it.
TABS_BOTTOM = 30


class Element:
    def __init__(self, kind, name, automation_id, rect, flags, selection):
        self.kind, self.name, self.automation_id, self.rect, self.flags = kind, name, automation_id, rect, flags
        self.selection = selection
        self.children = []

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def __repr__(self):
        name = self.name if len(self.name) < 40 else self.name[:37] + "..."
        return "%s %r [%s] %s%s" % (self.kind, name, self.automation_id, self.rect,
                                    "".join(" " + f for f in sorted(self.flags)))


def unescape(text):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), text)


def parse_answer(text):
    """(root Element, [("called" or "event", method:result or event kind, Element)]) of uia-tree.exe's output."""
    root, stack, events = None, [], []
    for number, line in enumerate(text.splitlines(), 1):
        m = LINE.match(line)
        if not m:
            raise AssertionError("line %d of the answer does not parse: %r" % (number, line))
        element = Element(m.group(3), unescape(m.group(4)), unescape(m.group(5)), tuple(map(int, m.group(6, 7, 8, 9))),
                          set(m.group(10).split()), [unescape(n) for n in SELECTED.findall(m.group(11))])
        if m.group(1):
            events.append((*m.group(1).split(), element))
            continue
        depth = len(m.group(2)) // 2
        if depth == 0:
            if root is not None:
                raise AssertionError("a second root at line %d" % number)
            root = element
        elif depth > len(stack):
            raise AssertionError("line %d is indented past its parent" % number)
        else:
            stack[depth - 1].children.append(element)
        del stack[depth:]
        stack.append(element)
    if root is None:
        raise AssertionError("no tree in the answer")
    return root, events


def read_pages():
    out = subprocess.run([PAGE_TABLES], check=True, capture_output=True).stdout
    return [(page["name"], page["caption"],
             [(c["name"], "\n".join(c["lines"])) for c in page["children"] if c["kind"] == "text"])
            for page in json.loads(out)]


class WineViewer:
    """The executable under Wine, as the harness shows a viewer's output when a test fails."""

    def __init__(self, env, log_path):
        self.log_path = log_path
        with open(log_path, "w") as log:
            self.proc = harness._spawn(["wine", harness.BINARY], env, log)
        self.pid = self.proc.pid
        harness._viewers.append(self)

    def log(self):
        return harness._tail(self.log_path)


class TabsThroughUiAutomation(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = harness.WinePrefix(cls.x)
        cls.env = cls.prefix.env
        # Qt loads the core from the system folder by its full path, so the stand-in goes there.
        shutil.copyfile(CORE, cls.prefix.path("drive_c", "windows", "system32", "uiautomationcore.dll"))
        cls.viewer_env = dict(cls.env, WINEDLLOVERRIDES="uiautomationcore=n;mscoree,mshtml=")

    @classmethod
    def tearDownClass(cls):
        # This prefix's server only: it would outlive the session by a few seconds.
        cls.prefix.end()
        super().tearDownClass()

    # Finding the window and pressing a tab as test_wine.py does, but with no density to scale for.
    def setUp(self):
        self.x.park_pointer()
        self.viewer = WineViewer(self.viewer_env, os.path.join(self.x.tmp, "wine-viewer.log"))
        self.addCleanup(harness._stop, self.viewer.proc, 2.0)
        harness.poll(self._window_shown, harness.APPEAR_TIMEOUT, "the window under Wine")
        self.client = harness.poll(self._client_rect, harness.APPEAR_TIMEOUT, "the client area from Windows")

    def _window_shown(self):
        return harness.captioned_window(self.x, self.viewer.proc, self.output) is not None

    def _client_rect(self):
        """The client area's x, y, width, height on the screen, as window-facts.exe has it from Windows."""
        facts = self.prefix.window_facts(FACTS)
        return facts["client"] if facts and "client" in facts else None

    def client_image(self):
        x, y, w, h = self.client
        return self.x.grab(self.x.root, x, y, w, h)

    def wait_selected_look(self, k):
        harness.poll(lambda: self.client_image().getpixel((TAB_LEFTS[k] + 62, 10)) == PAGE_COLOUR,
                     harness.APPEAR_TIMEOUT, "tab %d to show selected" % (k + 1), interval=0.1)

    def press_tab(self, k):
        cx, cy = harness.tab_centre(k)
        self.x.move_pointer(self.client[0] + cx, self.client[1] + cy)
        self.x.button(1, True)
        self.x.button(1, False)
        # Wine asks where the pointer is when it handles the press, so the pointer stays until the press shows.
        self.wait_selected_look(k)
        self.x.park_pointer()

    def output(self):
        return self.viewer.log()

    def ask(self, what, *call):
        """(tree, call and events since the previous request, the answer as printed), the answer also printed here
        and kept beside the screenshots. A call is a pattern method's name and the element's number in the tree."""
        run = subprocess.run(["wine", TREE, *map(str, call)], env=self.env, capture_output=True, timeout=120)
        text = run.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        print("---- UI Automation %s ----\n%s" % (what, text), flush=True)
        with open(os.path.join(harness.artifact_dir("uia"), what.replace(" ", "-") + ".txt"), "w") as f:
            f.write(text)
        self.assertEqual(run.returncode, 0,
                         "uia-tree.exe %s:\n%s%s" % (what, text, run.stderr.decode(errors="replace")))
        return (*parse_answer(text), text)

    def tab_control(self, root, text):
        tabs = [e for e in root.walk() if e.kind == "Tab"]
        self.assertEqual(len(tabs), 1, "one Tab control, found %s in\n%s" % (tabs, text))
        return tabs[0]

    def tab_items(self, root, text):
        """The children of the one Tab control, which are to be the four tabs in strip order."""
        items = self.tab_control(root, text).children
        self.assertEqual([(e.kind, e.name) for e in items], [("TabItem", caption) for _, caption, _ in PAGES],
                         "the Tab control's children:\n" + text)
        return items

    def assertPageHeard(self, k, item, text):
        """Every text block of page k heard once under its tab, in the page's order: as a Text element of its
        own, identified by its component's name, or, for a block standing in a line of another, within that
        block's text."""
        heard = {e.automation_id.rsplit(".", 1)[-1]: e.name for e in item.walk() if e.kind == "Text"}
        harness.assert_blocks_heard(self, heard, PAGES[k][2], "under tab %d:\n%s" % (k + 1, text))

    def test_the_tab_control_holds_four_tabs_named_by_caption_at_their_headers(self):
        root, _, text = self.ask("at start")
        self.assertEqual((root.kind, root.name), ("Window", CAPTION), text)
        cx, cy = self.client[:2]
        for k, item in enumerate(self.tab_items(root, text)):
            with self.subTest(tab=k + 1):
                x, y, w, h = item.rect
                self.assertEqual((x, w), (cx + TAB_LEFTS[k], TAB_WIDTH), "columns: %r" % item)
                # On the strip, above the page, around the point a press aims at.
                self.assertTrue(cy <= y <= cy + harness.tab_centre(k)[1] < y + h <= cy + TABS_BOTTOM,
                                "rows: %r" % item)
                self.assertFalse(item.flags & {"offscreen", "disabled"}, "%r" % item)

    def assertShows(self, k, root, events, text, told):
        """Tab k alone read as selected, page k's texts under it and no others; ElementSelected told for tab k
        among the events if told, else none."""
        items = self.tab_items(root, text)
        self.assertEqual([e.name for e in items if "selected" in e.flags], [PAGES[k][1]],
                         "tabs read as selected:\n" + text)
        self.assertEqual(self.tab_control(root, text).selection, [PAGES[k][1]], "the Tab's selection:\n" + text)
        # Qt reads a tab's selection from its focus; nothing else is to have it.
        focused = [e for e in root.walk() if "focused" in e.flags and e not in (root, items[k])]
        self.assertEqual(focused, [], "focused:\n" + text)
        for j, item in enumerate(items):
            if j != k:
                self.assertEqual([e for e in item.walk() if e.kind == "Text"], [],
                                 "texts under tab %d:\n%s" % (j + 1, text))
        self.assertPageHeard(k, items[k], text)
        self.assertEqual(len([e for e in root.walk() if e.kind == "Text"]),
                         len([e for e in items[k].walk() if e.kind == "Text"]),
                         "texts outside the shown page's tab:\n" + text)
        selected = [(e.kind, e.name) for word, kind, e in events if (word, kind) == ("event", "ElementSelected")]
        self.assertEqual(selected, [("TabItem", PAGES[k][1])] if told else [], "ElementSelected events:\n" + text)

    def test_presses_move_the_selection_and_the_texts(self):
        for k in (0, 2, 1, 3):
            what = "after a press on tab %d" % (k + 1) if k else "at start"
            with self.subTest(what):
                if k:
                    self.press_tab(k)
                root, events, text = self.ask(what)
                self.assertShows(k, root, events, text, told=k != 0)

    def test_pattern_calls_switch_pages_as_a_press_does(self):
        root, _, text = self.ask("before pattern calls")
        for method, k in (("Select", 2), ("Invoke", 1), ("AddToSelection", 3), ("Invoke", 0), ("Select", 0)):
            what = "after %s on tab %d" % (method, k + 1)
            with self.subTest(what):
                number = list(root.walk()).index(self.tab_items(root, text)[k])
                root, events, text = self.ask(what, method, number)
                called = [(kind, e.name) for word, kind, e in events if word == "called"]
                self.assertEqual(called, [(method + ":0x00000000", PAGES[k][1])], "the call:\n" + text)
                # Selecting the shown tab again tells nothing new.
                self.assertShows(k, root, events, text, told=(method, k) != ("Select", 0))
                # On the screen too: the tab in its selected look.
                self.wait_selected_look(k)


def main():
    global FACTS, TREE, CORE, PAGE_TABLES
    FACTS, TREE, CORE, PAGE_TABLES = harness.windows_arguments(5, __doc__)
    PAGES.extend(read_pages())
    harness.main()


if __name__ == "__main__":
    main()
