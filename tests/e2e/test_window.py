# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The top-level window as the window manager sees it: caption, place, size, frame, icon, taskbar."""

from Xlib import X
from Xlib.protocol import event as xevent
from PIL import Image

import harness
from harness import CAPTION, CLIENT_SIZE, FRAME_ORIGIN, ICON_SIZE

# _MOTIF_WM_HINTS fields and bits
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
FUNC_ALL, FUNC_RESIZE, FUNC_MOVE, FUNC_MINIMIZE, FUNC_MAXIMIZE, FUNC_CLOSE = 1, 2, 4, 8, 16, 32
DECOR_ALL, DECOR_TITLE, DECOR_MINIMIZE, DECOR_MAXIMIZE = 1, 8, 32, 64

# WM_NORMAL_HINTS flags
P_MIN_SIZE, P_MAX_SIZE = 16, 32

def granted(bits):
    """Motif lists what to remove when its ALL bit is set, what to grant otherwise."""
    return ~bits if bits & 1 else bits

class WindowFacts(harness.SessionTestCase):

    def setUp(self):
        self.viewer = self.launch()
        self.win = self.viewer.win

    def test_caption(self):
        self.assertEqual(self.x.text_prop(self.win, "_NET_WM_NAME"), CAPTION)

    def test_one_normal_window_listed_in_the_taskbar(self):
        clients = self.x.clients_of(self.viewer.pid)
        self.assertEqual([w.id for w in clients], [self.win.id], "managed windows of the viewer")
        types = self.x.atom_list(self.win, "_NET_WM_WINDOW_TYPE")
        if types:
            self.assertEqual(types[0], "_NET_WM_WINDOW_TYPE_NORMAL")
        self.assertIsNone(self.win.get_wm_transient_for(), "a transient window gets no taskbar entry")
        states = self.x.atom_list(self.win, "_NET_WM_STATE")
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", states)
        self.assertNotIn("_NET_WM_STATE_HIDDEN", states)
        # Nothing else of the viewer is on screen, not even unmanaged windows.
        stray = [wid for wid, override in self.x.viewable_top_levels()
                 if override and (self.x.prop(self.x.window(wid), "_NET_WM_PID") or [None])[0] == self.viewer.pid]
        self.assertEqual(stray, [], "override-redirect windows of the viewer")

    def test_place_and_fixed_size(self):
        g = self.win.get_geometry()
        self.assertEqual((g.width, g.height), CLIENT_SIZE, "client size")
        self.assertEqual(self.x.frame_rect(self.win)[:2], FRAME_ORIGIN, "frame's top-left corner")
        left, right, top, bottom = self.x.frame_extents(self.win)
        cx, cy = self.x.origin(self.win)
        self.assertEqual((cx - left, cy - top), FRAME_ORIGIN, "client position less the frame extents")
        hints = self.win.get_wm_normal_hints()
        self.assertTrue(hints.flags & P_MIN_SIZE and hints.flags & P_MAX_SIZE, "min and max size hints set")
        self.assertEqual((hints.min_width, hints.min_height), CLIENT_SIZE, "minimum size")
        self.assertEqual((hints.max_width, hints.max_height), CLIENT_SIZE, "maximum size")

    def test_frame_offers_close_but_no_minimise_or_maximise(self):
        hints = self.x.prop(self.win, "_MOTIF_WM_HINTS")
        self.assertIsNotNone(hints, "_MOTIF_WM_HINTS")
        flags, functions, decorations = hints[0], hints[1], hints[2]
        self.assertTrue(flags & (MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS),
                        "the hints restrict functions or decorations")
        if flags & MWM_HINTS_FUNCTIONS:
            # Moved and closed, nothing else: a window of fixed size asks for no resizing either.
            self.assertEqual(functions, FUNC_MOVE | FUNC_CLOSE, "functions asked for")
        if flags & MWM_HINTS_DECORATIONS:
            d = granted(decorations)
            self.assertFalse(d & DECOR_MINIMIZE, "minimise button asked for")
            self.assertFalse(d & DECOR_MAXIMIZE, "maximise button asked for")
            self.assertTrue(d & DECOR_TITLE, "caption bar withheld")
        # What openbox makes of all hints together.
        actions = self.x.atom_list(self.win, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for refused in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"):
            self.assertNotIn(refused, actions)

    def test_resize_and_maximise_requests_change_nothing(self):
        self.x.xdotool("windowsize", self.win.id, 800, 800)
        add = 1
        msg = xevent.ClientMessage(window=self.win, client_type=self.x.atom("_NET_WM_STATE"),
                                   data=(32, [add, self.x.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                              self.x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0]))
        self.x.root.send_event(msg, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.wm_sync()
        self.viewer.settle()
        g = self.win.get_geometry()
        self.assertEqual((g.width, g.height), CLIENT_SIZE, "client size")
        self.assertEqual(self.x.frame_rect(self.win)[:2], FRAME_ORIGIN, "frame's top-left corner")
        self.assertNotIn("_NET_WM_STATE_MAXIMIZED_VERT", self.x.atom_list(self.win, "_NET_WM_STATE"))

    def test_icon(self):
        data = self.x.prop(self.win, "_NET_WM_ICON")
        self.assertTrue(data, "_NET_WM_ICON")
        icons = []
        while data:
            w, h = data[0], data[1]
            icons.append(((w, h), data[2:2 + w * h]))
            data = data[2 + w * h:]
        self.assertEqual([size for size, _ in icons], [ICON_SIZE], "icon images")
        argb = icons[0][1]
        self.assertEqual(len(argb), ICON_SIZE[0] * ICON_SIZE[1])
        self.assertTrue(all(p >> 24 == 0xFF for p in argb), "every icon pixel is opaque")
        self.assertGreater(len(set(argb)), 1, "the icon is a picture, not a flat colour")
        picture = Image.new("RGB", ICON_SIZE)
        picture.putdata([((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in argb])
        harness.save(picture, "window", "icon.png")
        harness.save(self.viewer.window_image(), "window", "window.png")

class NarrowScreen(harness.SessionTestCase):
    """The designed place holds even where it puts part of the window off the screen."""

    screen = (1024, 900)

    def test_opens_at_designed_place_partly_off_screen(self):
        viewer = self.launch()
        x, y, width, height = self.x.frame_rect(viewer.win)
        self.assertEqual((x, y), FRAME_ORIGIN, "frame's top-left corner")
        self.assertGreater(x + width, self.screen[0], "the frame reaches past the screen's right edge")
        g = viewer.win.get_geometry()
        self.assertEqual((g.width, g.height), CLIENT_SIZE, "client size")
        self.assertEqual(viewer.win.get_attributes().map_state, X.IsViewable)

if __name__ == "__main__":
    harness.main()
