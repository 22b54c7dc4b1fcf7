# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end harness: runs the viewer in Xvfb under openbox and reads it back.

Test scripts are run as `/usr/bin/python3 test_x.py <viewer-binary>`; they exit
77 (CTest's skip code) when Xvfb, openbox, xdotool or the Debian Python X
modules are missing, or fail naming them where every test is required
(stand_aside below).
"""

import atexit
import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

try:
    from Xlib import X, XK, Xutil, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent
    from PIL import Image, ImageChops
    _IMPORT_ERROR = None
except ImportError as exc:  # reported as a skip by main()
    _IMPORT_ERROR = exc

SKIP = 77
REQUIRED_PROGRAMS = ("Xvfb", "openbox", "xdotool")

# Generous: a loaded 2-core CI machine can take long to start X and Qt.
APPEAR_TIMEOUT = 60.0
EXIT_TIMEOUT = 30.0
REPLY_TIMEOUT = 30.0

# The window as designed, shared with the in-process tests.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common", "design.json"),
          encoding="utf-8") as _f:
    DESIGN = json.load(_f)
CAPTION = DESIGN["window"]["caption"]
CLIENT_SIZE = tuple(DESIGN["window"]["clientSize"])
FRAME_ORIGIN = tuple(DESIGN["window"]["frameOrigin"])
ICON_SIZE = tuple(DESIGN["window"]["iconSize"])
PAGE_RECT = tuple(DESIGN["page"]["box"])  # left, top, width, height in client coordinates
TAB_LEFTS = tuple(DESIGN["strip"]["tabLefts"])
TAB_WIDTH = DESIGN["strip"]["tabWidth"]
COLOURS = {name: tuple(rgb) for name, rgb in DESIGN["colours"].items()}
PAGE_COLOUR = COLOURS["page"]
PANEL_COLOUR = COLOURS["panel"]

BINARY = None  # set by main()
PAGE_TABLES_TOOL = os.environ.get("ZORVANE_PAGE_TABLES")  # prints the program's page tables, set by CTest

_children = []  # every process we started, killed at exit whatever happens
_viewers = []  # the viewers started since the current test began, whose output a failure shows
_companions = []  # (title, read) of other programs whose output a failure shows too, such as a screen reader


def show_on_failure(title, read):
    """Has every later failure print read(), the output of a program the tests run beside the viewer."""
    _companions.append((title, read))


def page_tables():
    """The program's own page tables, as the page-tables tool prints them: one entry per tab, in tab order."""
    if not PAGE_TABLES_TOOL:
        raise RuntimeError("ZORVANE_PAGE_TABLES must name the page-tables tool")
    return json.loads(subprocess.run([PAGE_TABLES_TOOL], check=True, capture_output=True).stdout)


def assert_blocks_heard(test, heard, blocks, what):
    """Every text block of a page heard once, in the page's order: as an element of its own (`heard`: {component:
    what is read of it}), or, for a block standing in a line of another, within that block's text. `blocks`:
    [(component, caption)] as the page's table lists them."""
    own = [name for name, _ in blocks if name in heard]
    test.assertEqual(list(heard), own, "text elements, by component:\n%s" % what)
    heard = dict(heard)
    for name, caption in blocks:
        if name not in heard:
            hosts = [host for host, said in heard.items() if caption in said]
            test.assertEqual(len(hosts), 1, "%s %r heard within one other block:\n%s" % (name, caption, what))
            heard[hosts[0]] = heard[hosts[0]].replace(caption, "", 1)
    for name, caption in blocks:
        if name in own:
            test.assertEqual(heard[name], caption, "%s, less the blocks heard within it" % name)


def tab_centre(k):
    return TAB_LEFTS[k] + TAB_WIDTH // 2, 15


# --------------------------------------------------------------------------
# processes


_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # PR_SET_PDEATHSIG: if the test runner is killed (CTest timeout), the X
    # server, window manager and viewer go with it.
    _libc.prctl(1, signal.SIGKILL, 0, 0, 0)


def _spawn(argv, env, log, pass_fds=()):
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT, pass_fds=pass_fds,
                            preexec_fn=_die_with_parent)
    _children.append(proc)
    return proc


def _stop(proc, grace=5.0):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


@atexit.register
def _stop_all():
    for proc in reversed(_children):
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def _raise_interrupt(signum, frame):
    # KeyboardInterrupt, unlike SystemExit, is not swallowed by unittest.
    raise KeyboardInterrupt("signal %d" % signum)


def _tail(path, lines=30):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


def poll(predicate, timeout, what, interval=0.05):
    """Calls predicate until it returns something truthy; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# --------------------------------------------------------------------------
# the X session


class XSession:
    """Xvfb on a display of its own, openbox managing it, and a connection.

    xft_dpi, if given, is published as the desktop's Xft.dpi before any client starts; reserved, if given, is the
    height a dock window at the bottom reserves with _NET_WM_STRUT_PARTIAL, as a panel or taskbar does.
    """

    def __init__(self, width=1600, height=900, xft_dpi=None, reserved=0):
        self.width, self.height = width, height
        self.xft_dpi, self.reserved = xft_dpi, reserved
        self.dock = None
        self.tmp = tempfile.mkdtemp(prefix="zorvane-e2e-")
        self.xvfb = self.openbox = None
        self.d = None
        self._token = 0
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    # -- start-up

    def _start(self):
        for sub in ("config", "cache", "runtime"):
            os.makedirs(os.path.join(self.tmp, sub), mode=0o700)
        read_end, write_end = os.pipe()
        self.xvfb_log = os.path.join(self.tmp, "xvfb.log")
        with open(self.xvfb_log, "w") as log:
            self.xvfb = _spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                "%dx%dx24" % (self.width, self.height), "-dpi", "96",
                                "-nolisten", "tcp", "-noreset"],
                               None, log, pass_fds=(write_end,))
        os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
        self.display_name = ":%d" % number
        self.env = self._environment()
        self.d = xdisplay.Display(self.display_name)
        self.root = self.d.screen().root
        self.atoms = {}
        screen = self.d.screen()
        if screen.root_depth != 24:
            raise AssertionError("expected a 24-bit screen, got %d" % screen.root_depth)
        # Qt sends its ping replies to the root with StructureNotifyMask.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self._probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.openbox_log = os.path.join(self.tmp, "openbox.log")
        with open(self.openbox_log, "w") as log:
            self.openbox = _spawn(["openbox", "--sm-disable"], self.env, log)
        self._wait_wm_ready()
        self._prime_keyboard()
        if self.xft_dpi is not None:
            self.root.change_property(self.atom("RESOURCE_MANAGER"), self.atom("STRING"), 8,
                                      b"Xft.dpi:\t%d\n" % self.xft_dpi)
        if self.reserved:
            self._reserve_bottom(self.reserved)

    def _reserve_bottom(self, height):
        """A dock along the bottom edge, reserving `height` rows; returns once openbox's work area leaves them."""
        self.dock = self.root.create_window(0, self.height - height, self.width, height, 0, X.CopyFromParent,
                                            background_pixel=self.d.screen().black_pixel)
        self.dock.change_property(self.atom("_NET_WM_WINDOW_TYPE"), self.atom("ATOM"), 32,
                                  [self.atom("_NET_WM_WINDOW_TYPE_DOCK")])
        self.dock.change_property(self.atom("_NET_WM_STRUT_PARTIAL"), self.atom("CARDINAL"), 32,
                                  [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, self.width - 1])
        self.dock.change_property(self.atom("_NET_WM_STRUT"), self.atom("CARDINAL"), 32, [0, 0, 0, height])
        # Where it asks to be; openbox would otherwise place it as it places any new window.
        self.dock.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition, x=0, y=self.height - height)
        self.dock.map()
        self.d.sync()
        wanted = (0, 0, self.width, self.height - height)
        poll(lambda: self.work_area() == wanted, APPEAR_TIMEOUT, "openbox's work area to leave the dock %s" % (wanted,))
        poll(lambda: self.frame_rect(self.dock) == (0, self.height - height, self.width, height), APPEAR_TIMEOUT,
             "the dock along the bottom edge")

    def work_area(self):
        """The current desktop's work area (x, y, width, height) as the window manager publishes it."""
        areas = self.prop(self.root, "_NET_WORKAREA") or []
        desktop = (self.prop(self.root, "_NET_CURRENT_DESKTOP") or [0])[0]
        return tuple(areas[4 * desktop:4 * desktop + 4]) or None

    def _read_display_number(self, fd):
        data = b""
        deadline = time.monotonic() + APPEAR_TIMEOUT
        while not data.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or self.xvfb.poll() is not None:
                raise AssertionError("Xvfb did not start:\n" + _tail(self.xvfb_log))
            ready, _, _ = select.select([fd], [], [], min(remaining, 0.5))
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    raise AssertionError("Xvfb did not start:\n" + _tail(self.xvfb_log))
                data += chunk
        return int(data.strip())

    def _environment(self):
        env = dict(os.environ)
        # A clean Qt and openbox set-up: no inherited platform, scaling or
        # style choices, no user configuration.
        for name in list(env):
            if name.startswith(("QT_", "WAYLAND_")) or name in ("XAUTHORITY", "DESKTOP_SESSION",
                                                             "XDG_CURRENT_DESKTOP"):
                del env[name]
        env["DISPLAY"] = self.display_name
        env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")
        env["XDG_CACHE_HOME"] = os.path.join(self.tmp, "cache")
        env["XDG_RUNTIME_DIR"] = os.path.join(self.tmp, "runtime")
        return env

    def close(self):
        if self.d is not None:
            try:
                self.d.close()
            except Exception:
                pass
            self.d = None
        _stop(self.openbox)
        _stop(self.xvfb)
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- atoms and properties

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def atom_name(self, atom):
        return self.d.get_atom_name(atom)

    def window(self, wid):
        return self.d.create_resource_object("window", wid)

    def prop(self, win, name):
        """A property's value: list of ints (format 16/32) or bytes (format 8); None if unset."""
        try:
            p = win.get_full_property(self.atom(name), X.AnyPropertyType)
        except xerror.XError:
            return None
        if p is None:
            return None
        return bytes(p.value) if p.format == 8 else list(p.value)

    def atom_list(self, win, name):
        return [self.atom_name(a) for a in (self.prop(win, name) or [])]

    def text_prop(self, win, name):
        value = self.prop(win, name)
        return None if value is None else value.decode("utf-8", "replace")

    # -- windows

    def clients(self):
        return [self.window(w) for w in (self.prop(self.root, "_NET_CLIENT_LIST") or [])]

    def clients_of(self, pid):
        return [w for w in self.clients() if (self.prop(w, "_NET_WM_PID") or [None])[0] == pid]

    def viewable_top_levels(self):
        """(window id, override-redirect) of every mapped child of the root."""
        result = []
        for child in self.root.query_tree().children:
            try:
                attrs = child.get_attributes()
            except xerror.XError:
                continue
            if attrs.map_state == X.IsViewable:
                result.append((child.id, bool(attrs.override_redirect)))
        return result

    def frame_of(self, win):
        """The window manager's frame: the ancestor that is a child of the root."""
        while True:
            parent = win.query_tree().parent
            if parent.id == self.root.id:
                return win
            win = parent

    def origin(self, win):
        """Screen position of a window's client-area top-left corner."""
        pos = self.root.translate_coords(win, 0, 0)
        return pos.x, pos.y

    def frame_rect(self, win):
        """Outer frame rectangle (x, y, width, height) on the screen."""
        frame = self.frame_of(win)
        g = frame.get_geometry()
        b = 2 * g.border_width
        return g.x, g.y, g.width + b, g.height + b

    def frame_extents(self, win):
        return tuple(self.prop(win, "_NET_FRAME_EXTENTS") or ())

    # -- synchronisation

    def wm_sync(self, timeout=REPLY_TIMEOUT):
        """Returns once openbox has handled every request sent before the call.

        Openbox answers _NET_REQUEST_FRAME_EXTENTS from its event loop, so the
        answer comes after anything queued ahead of it.
        """
        self._probe.delete_property(self.atom("_NET_FRAME_EXTENTS"))
        msg = xevent.ClientMessage(window=self._probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
                                   data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(msg, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()
        poll(lambda: self.prop(self._probe, "_NET_FRAME_EXTENTS") is not None, timeout,
             "openbox to answer a frame-extents request", interval=0.01)

    def _wait_wm_ready(self):
        # Requests that reach openbox while it starts up go unanswered, so
        # ask again until its event loop runs.
        def answered():
            if self.openbox.poll() is not None:
                raise AssertionError("openbox exited:\n" + _tail(self.openbox_log))
            try:
                self.wm_sync(timeout=0.5)
                return True
            except AssertionError:
                return False
        poll(answered, APPEAR_TIMEOUT, "openbox to manage the screen", interval=0)

    def _prime_keyboard(self):
        """Lets the server switch its keyboard over to XTEST before any test types.

        The first synthetic key event on a fresh server makes the XTEST keyboard the one the core keyboard
        follows, and the server announces a new keyboard mapping; openbox then lets go of its key bindings
        and takes them again. When that first event was Alt+F4, the keys could reach the focused window
        instead of openbox (about one fresh session in ten under load). A Shift press and release makes the
        switch here, and wm_sync returns once openbox has its bindings back.
        """
        shift = self.d.keysym_to_keycode(XK.XK_Shift_L)
        xtest.fake_input(self.d, X.KeyPress, shift)
        xtest.fake_input(self.d, X.KeyRelease, shift)
        self.d.sync()
        self.wm_sync()

    def ping(self, win, rounds=3):
        """Returns once the client owning win has handled everything sent before the call.

        Each _NET_WM_PING is answered from the client's event loop, after the
        input queued ahead of it; later rounds also cover the repaints that
        the input posted.
        """
        for _ in range(rounds):
            self._token += 1
            token = 0x5A000000 + self._token
            msg = xevent.ClientMessage(window=win, client_type=self.atom("WM_PROTOCOLS"),
                                       data=(32, [self.atom("_NET_WM_PING"), token, win.id, 0, 0]))
            win.send_event(msg, event_mask=0)
            self.d.sync()
            self._wait_ping_reply(token)

    def _wait_ping_reply(self, token):
        ping = self.atom("_NET_WM_PING")
        deadline = time.monotonic() + REPLY_TIMEOUT
        while True:
            while self.d.pending_events():
                ev = self.d.next_event()
                if (ev.type == X.ClientMessage and ev.client_type == self.atom("WM_PROTOCOLS")
                        and ev.data[1][0] == ping and ev.data[1][1] == token):
                    return
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError("the viewer did not answer _NET_WM_PING within %.0f s" % REPLY_TIMEOUT)
            select.select([self.d.fileno()], [], [], min(remaining, 0.5))

    # -- pictures

    def grab(self, drawable, x, y, width, height):
        raw = drawable.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (width, height), raw.data, "raw", "BGRX")

    # -- keys and window-manager requests through xdotool

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, timeout=REPLY_TIMEOUT)

    # -- mouse through XTEST, as a user's device would; sync() makes each
    # -- event reach the server before the next step.

    def move_pointer(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def button(self, button, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, detail=button)
        self.d.sync()

    def park_pointer(self):
        """Moves the pointer to the screen's bottom-left corner, away from the window."""
        self.move_pointer(2, self.height - 2)

    # -- the viewer

    def launch(self, *args, binary=None, env=None):
        """Starts the viewer; env, if given, replaces the session's environment."""
        return Viewer(self, binary or BINARY, list(args), env)


class Viewer:
    """One running viewer process and its top-level window."""

    def __init__(self, session, binary, args, env=None):
        self.x = session
        self.log_path = os.path.join(session.tmp, "viewer-%d.log" % time.monotonic_ns())
        with open(self.log_path, "w") as log:
            self.started = time.monotonic()
            self.proc = _spawn([binary, *args], session.env if env is None else env, log)
        self.pid = self.proc.pid
        self.win = None
        self.mapped_after = None  # seconds from spawn to the managed, mapped window
        self.returncode = None
        _viewers.append(self)

    def log(self):
        return _tail(self.log_path)

    def _alive(self):
        if self.proc.poll() is not None:
            raise AssertionError("the viewer exited with code %s before showing its window:\n%s"
                                 % (self.proc.returncode, self.log()))

    def wait_window(self, timeout=APPEAR_TIMEOUT):
        """Waits until openbox manages a mapped, framed window of this process, then until it has painted."""
        def found():
            self._alive()
            for w in self.x.clients_of(self.pid):
                try:
                    if w.get_attributes().map_state == X.IsViewable and self.x.frame_extents(w):
                        return w
                except xerror.XError:
                    pass
            return None
        self.win = poll(found, timeout, "the viewer's window to appear", interval=0.01)
        self.mapped_after = time.monotonic() - self.started
        self.x.wm_sync()
        self.settle()
        previous = None
        def steady():
            nonlocal previous
            self.settle()
            shot = self.client_image()
            same = previous is not None and same_image(shot, previous)
            previous = shot
            return same
        poll(steady, timeout, "the viewer's window to finish painting", interval=0.1)
        return self.win

    def settle(self):
        """Returns once the viewer has handled and painted all input sent so far.

        Openbox holds every button press on a client in a synchronous grab
        until it has seen it, so it is asked first; the viewer's pings follow.
        """
        self.x.wm_sync()
        self.x.ping(self.win)

    # -- geometry

    def client_origin(self):
        return self.x.origin(self.win)

    def to_screen(self, cx, cy):
        ox, oy = self.client_origin()
        return ox + cx, oy + cy

    # -- pictures

    def client_image(self):
        """The client area; cut at the screen's right and bottom edges if it reaches past them."""
        g = self.win.get_geometry()
        ox, oy = self.client_origin()
        width = min(g.width, self.x.width - ox)
        height = min(g.height, self.x.height - oy)
        return self.x.grab(self.win, 0, 0, width, height)

    def page_image(self):
        return self.client_image().crop(box_of(PAGE_RECT))

    def window_image(self):
        """The whole window with its frame, as on the screen."""
        x, y, w, h = self.x.frame_rect(self.win)
        return self.x.grab(self.x.root, x, y, w, h)

    # -- mouse

    def move(self, cx, cy):
        self.x.move_pointer(*self.to_screen(cx, cy))

    def click(self, cx, cy, button=1):
        self.press(cx, cy, button)
        self.release(button)

    def press(self, cx, cy, button=1):
        self.move(cx, cy)
        self.x.button(button, True)

    def release(self, button=1):
        self.x.button(button, False)

    def select_tab(self, k):
        """Left-clicks tab k and parks the pointer away from the window; returns the page then shown."""
        self.click(*tab_centre(k))
        self.x.park_pointer()
        return self.steady_page()

    def steady_page(self, timeout=APPEAR_TIMEOUT):
        """The page image once two grabs in a row agree."""
        self.settle()
        shots = [self.page_image()]
        def steady():
            self.settle()
            shots.append(self.page_image())
            return same_image(shots[-1], shots[-2])
        poll(steady, timeout, "the page to stop changing", interval=0.05)
        return shots[-1]

    def steady_client(self, timeout=APPEAR_TIMEOUT):
        """The client area once three grabs in a row, 0.1 s apart, agree: the strip's fades have ended too."""
        shots = []
        def same():
            self.settle()
            shots.append(self.client_image())
            return len(shots) >= 3 and all(same_image(s, shots[-1]) for s in shots[-3:])
        poll(same, timeout, "the window to stop changing", interval=0.1)
        return shots[-1]

    def page_references(self):
        """(page shown at start, [page of each tab]), the latter by left-clicking each tab."""
        start = self.steady_page()
        pages = [None] * len(TAB_LEFTS)
        for k in (1, 2, 3, 0):
            pages[k] = self.select_tab(k)
        return start, pages

    # -- keyboard

    def activate(self):
        self.x.xdotool("windowactivate", "--sync", self.win.id)
        self.x.wm_sync()
        self.settle()

    def has_focus(self):
        focus = self.x.d.get_input_focus().focus
        if isinstance(focus, int) or focus is None:
            return False
        w = focus
        while w.id != self.x.root.id:
            if w.id == self.win.id:
                return True
            w = w.query_tree().parent
        return False

    def keys(self, *keys):
        self.x.xdotool("key", "--delay", 30, *keys)

    # -- ending

    def close_via_alt_f4(self):
        self.activate()
        if not self.has_focus():
            raise AssertionError("the viewer's window did not get the keyboard focus")
        self.keys("alt+F4")

    def close_via_net_close_window(self):
        msg = xevent.ClientMessage(window=self.win, client_type=self.x.atom("_NET_CLOSE_WINDOW"),
                                   data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        self.x.root.send_event(msg, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.d.sync()

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            self.returncode = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the viewer still runs %.0f s after being closed (%s); its output:\n%s"
                                 % (timeout, self._where_it_stands(), self.log()))
        return self.returncode

    def _where_it_stands(self):
        """Tells a close the window manager never sent from one the viewer ignored or could not finish."""
        facts = []
        try:
            active = (self.x.prop(self.x.root, "_NET_ACTIVE_WINDOW") or [0])[0]
            facts.append("window %s, %s" % (
                "managed" if self.win.id in [w.id for w in self.x.clients()] else "no longer managed",
                "active" if active == self.win.id else "not active (0x%x is)" % active))
            facts.append("keyboard focus %s" % ("in it" if self.has_focus() else "elsewhere"))
            try:
                self.x.ping(self.win, rounds=1)
                facts.append("answers pings")
            except AssertionError:
                facts.append("answers no ping")
        except xerror.XError as exc:
            facts.append("window gone (%s)" % exc.__class__.__name__)
        return ", ".join(facts)

    def running(self):
        return self.proc.poll() is None

    def kill(self):
        _stop(self.proc, grace=2.0)


# --------------------------------------------------------------------------
# pictures


def box_of(rect):
    x, y, w, h = rect
    return x, y, x + w, y + h


def same_image(a, b):
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


def difference_box(a, b):
    return ImageChops.difference(a, b).getbbox()


def artifact_dir(*parts):
    """Where screenshots are kept for a look after a run (the CTest working directory)."""
    path = os.path.join(os.environ.get("ZORVANE_E2E_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")),
                        *parts)
    os.makedirs(path, exist_ok=True)
    return path


def save(image, *parts):
    path = os.path.join(artifact_dir(*parts[:-1]), parts[-1])
    image.save(path)
    return path


# --------------------------------------------------------------------------
# test scripts


class SessionTestCase(unittest.TestCase):
    """One X session per test class; one fresh viewer per test."""

    screen = (1600, 900)
    xft_dpi = None  # the desktop's Xft.dpi, if any
    reserved = 0  # rows a dock reserves at the bottom

    @classmethod
    def setUpClass(cls):
        cls.x = XSession(*cls.screen, xft_dpi=cls.xft_dpi, reserved=cls.reserved)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def launch(self, *args):
        self.x.park_pointer()
        viewer = self.x.launch(*args)
        self.addCleanup(viewer.kill)
        viewer.wait_window()
        return viewer

    def assertSameImage(self, actual, expected, what, *names):
        if not same_image(actual, expected):
            a = save(actual, *names[:-1], names[-1] + "-actual.png")
            e = save(expected, *names[:-1], names[-1] + "-expected.png")
            self.fail("%s: pixels differ within %s (see %s and %s)"
                      % (what, difference_box(actual, expected), a, e))


class _ShowsViewerOutput(unittest.TextTestResult):
    """Every failure or error is followed by the output of the viewers its test started."""

    def startTest(self, test):
        _viewers.clear()
        super().startTest(test)

    def _show_viewers(self):
        for viewer in _viewers:
            code = viewer.proc.poll()
            self.stream.writeln("---- output of the viewer, pid %d (%s) ----" % (
                viewer.pid, "running" if code is None else "exit code %d" % code))
            self.stream.write(viewer.log() or "(none)\n")
        for title, read in _companions:
            self.stream.writeln("---- %s ----" % title)
            self.stream.write(read() or "(none)\n")
        self.stream.flush()

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._show_viewers()

    def addError(self, test, err):
        super().addError(test, err)
        self._show_viewers()

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._show_viewers()


def missing_requirements():
    missing = [p for p in REQUIRED_PROGRAMS if shutil.which(p) is None]
    if _IMPORT_ERROR is not None:
        missing.append("python modules (%s)" % _IMPORT_ERROR)
    return missing


# --------------------------------------------------------------------------
# what a test lacks: a skip that says so, or, where every test is required, a failure


# Set by CTest when the build is configured with ZORVANE_REQUIRE_ALL_TESTS, as CI's is.
REQUIRED = os.environ.get("ZORVANE_REQUIRE_ALL_TESTS") == "1"


def stand_aside(missing):
    """Ends a test script that lacks what it needs, naming it: exit 77 (skipped), or 1 where every test is required."""
    if missing:
        if REQUIRED:
            print("FAIL: every test is required here, and this one lacks: " + ", ".join(missing))
            sys.exit(1)
        print("skipped, missing: " + ", ".join(missing))
        sys.exit(SKIP)


def needs(test, missing):
    """Within a test: skips it for what it lacks, or fails it where every test is required."""
    if missing:
        if REQUIRED:
            test.fail("every test is required here, and this one lacks: " + ", ".join(missing))
        test.skipTest("missing: " + ", ".join(missing))


def _run(runner, argv):
    """Runs the script's tests; a script any of whose tests were skipped ends with 77 and one line for each."""
    result = unittest.main(module="__main__", argv=argv, testRunner=runner, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped:
        for test, reason in result.skipped:
            print("skipped: %s: %s" % (test.id(), reason))
        sys.exit(1 if REQUIRED else SKIP)
    sys.exit(0)


def main():
    """Entry point of every test script: `script <viewer-binary> [unittest args]`."""
    global BINARY
    stand_aside(missing_requirements())
    if len(sys.argv) < 2:
        print("usage: %s <path to zorvane-help> [unittest arguments]" % sys.argv[0])
        sys.exit(2)
    BINARY = os.path.abspath(sys.argv[1])
    if not os.access(BINARY, os.X_OK):
        print("not an executable: " + BINARY)
        sys.exit(1)
    signal.signal(signal.SIGTERM, _raise_interrupt)
    signal.signal(signal.SIGHUP, _raise_interrupt)
    runner = unittest.TextTestRunner(resultclass=_ShowsViewerOutput, verbosity=2)
    _run(runner, [sys.argv[0]] + sys.argv[2:])


# --------------------------------------------------------------------------
# the Windows executable under Wine, for tests/windows


WINE_PROGRAMS = ("wine", "wineboot", "wineserver")


def windows_arguments(count, usage):
    """The Windows tests' arguments, `script <program> <file>... [unittest args]` with count paths in all: returns
    the files after the program as absolute paths and leaves the program and the unittest arguments for main().
    The tests are registered only for a Windows build that was made, so Wine or a file of it missing is a failure."""
    if len(sys.argv) < 1 + count:
        print(usage)
        sys.exit(2)
    missing = [p for p in WINE_PROGRAMS if shutil.which(p) is None]
    missing += [p for p in sys.argv[1:1 + count] if not os.path.isfile(p)]
    if missing:
        print("cannot test the Windows build, missing: %s (Debian: wine, wine64; tools/windows/build.sh)"
              % ", ".join(missing))
        sys.exit(1)
    files = [os.path.abspath(p) for p in sys.argv[2:1 + count]]
    sys.argv = sys.argv[:2] + sys.argv[1 + count:]
    return files


class WinePrefix:
    """A Wine prefix of the test's own in the session's folder (`name` in it), booted, on the session's display."""

    def __init__(self, session, overrides="mscoree,mshtml=", name="wine"):
        self.env = dict(session.env, WINEPREFIX=os.path.join(session.tmp, name), WINEDEBUG="-all",
                        WINEDLLOVERRIDES=overrides)
        boot = subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True, text=True, timeout=300)
        if boot.returncode != 0:
            raise AssertionError("wineboot failed (%d):\n%s" % (boot.returncode, boot.stderr[-3000:]))

    def path(self, *parts):
        return os.path.join(self.env["WINEPREFIX"], *parts)

    def run(self, *argv, env=None, timeout=300):
        """Runs a Windows program to its end; fails with its error output if it fails."""
        run = subprocess.run(["wine", *argv], env=env or self.env, capture_output=True, text=True, timeout=timeout)
        if run.returncode != 0:
            raise AssertionError("wine %s failed (%d):\n%s" % (" ".join(argv), run.returncode, run.stderr[-3000:]))
        return run

    def end(self, kill=True):
        """Waits for every process of the prefix, and its server, to end (ending them first with kill), so that the
        next start reads the registry afresh. This prefix's server only: others' stay."""
        if kill:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=120)

    def set_dpi(self, dpi, env=None):
        """Windows's density for the programs started next (LogPixels: 96 is 100 %, 144 is 150 %): every process of
        the prefix ended, the setting written, and the server waited for, as it writes the registry out."""
        self.end()
        self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi),
                 "/f", env=env)
        self.end(kill=False)

    def window_facts(self, facts_program):
        """What window-facts.exe tells of the viewer's window from Windows: {name: [numbers]} ("owner" as text), or
        None while it finds no window."""
        run = subprocess.run(["wine", facts_program], env=self.env, capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            return None
        facts = dict(line.split(": ", 1) for line in run.stdout.splitlines() if ": " in line)
        return {k: (v if k == "owner" else [int(n, 0) for n in v.split()]) for k, v in facts.items()}


def captioned_window(session, proc, output):
    """The X window that carries the viewer's caption, among the viewable top levels and their children, or None;
    fails with output() if proc has ended first."""
    if proc.poll() is not None:
        raise AssertionError("exited with %s before showing its window:\n%s" % (proc.returncode, output()))
    for wid, _ in session.viewable_top_levels():
        try:
            w = session.window(wid)
            for c in [w] + list(w.query_tree().children):
                if session.text_prop(c, "_NET_WM_NAME") == CAPTION:
                    return c
        except xerror.XError:
            pass  # gone meanwhile
    return None
