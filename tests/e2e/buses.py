# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Session buses for the end-to-end tests: a private D-Bus session with the accessibility bus, and
stand-ins for a broken one (a socket that accepts and never answers, one that refuses, a gate that does either
until it is opened onto a real bus, a launcher that hands out such an address).

The accessibility bus needs dbus-daemon, at-spi2-core and Gio's Python bindings; missing()
names what is not there.
"""

import atexit
import ctypes
import os
import select
import shutil
import signal
import socket
import subprocess
import threading
import time

import harness

try:
    from gi.repository import Gio, GLib
    _GI_ERROR = None
except (ImportError, ValueError) as exc:  # reported by missing()
    _GI_ERROR = exc

LIBEXEC_DIRS = ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/at-spi2")

_libc = ctypes.CDLL(None, use_errno=True)


def find_libexec(name):
    found = shutil.which(name)
    if found:
        return found
    for folder in LIBEXEC_DIRS:
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return None


def missing():
    """What AccessibilityBus needs and does not find."""
    absent = [] if shutil.which("dbus-daemon") else ["dbus-daemon"]
    absent += [p for p in ("at-spi-bus-launcher", "at-spi2-registryd") if find_libexec(p) is None]
    if _GI_ERROR is not None:
        absent.append("python modules (%s)" % _GI_ERROR)
    return absent


def _group_members(pgid):
    """Live (not zombie) processes of a process group."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if fields[0] != "Z" and int(fields[2]) == pgid:
            members.append(int(entry))
    return members


class SessionBus:
    """A private session bus in a process group of its own; sets DBUS_SESSION_BUS_ADDRESS in the session's environment.

    Whatever the bus starts stays in that group, so it can be ended, or frozen, as a whole. With services=False it
    starts nothing on demand (the desktop's service files are left out): a desktop where no screen reader runs.
    """

    def __init__(self, session, services=True):
        self.x = session
        self.services = services
        self.log_path = os.path.join(session.tmp, "dbus-%d.log" % time.monotonic_ns())
        self.log = open(self.log_path, "w")
        self.pgid = None
        self.procs = []
        self.connection = None
        self.frozen = False
        # Also when an interrupt skips the class's tear-down.
        atexit.register(self.close)
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _spawn(self, argv, env, pass_fds=()):
        def child():
            os.setpgid(0, self.pgid or 0)
            # Ends with the test runner, even a killed one. SIGTERM, so that the
            # launcher still stops the accessibility bus daemon it started.
            _libc.prctl(1, signal.SIGTERM, 0, 0, 0)
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                stderr=subprocess.STDOUT, pass_fds=pass_fds, preexec_fn=child)
        self.procs.append(proc)
        if self.pgid is None:
            self.pgid = proc.pid
        return proc

    def _start(self):
        env = self.x.env
        for name in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_PID", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE"):
            env.pop(name, None)
        config = "--session"
        if not self.services:
            path = os.path.join(self.x.tmp, "bus-%d.conf" % time.monotonic_ns())
            with open(path, "w") as f:
                f.write('<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>'
                        '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                        '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n' % self.x.tmp)
            config = "--config-file=" + path
        read_end, write_end = os.pipe()
        try:
            daemon = self._spawn(["dbus-daemon", config, "--nofork", "--nopidfile",
                                  "--address=unix:dir=" + self.x.tmp, "--print-address=%d" % write_end],
                                 env, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            address = b""
            deadline = time.monotonic() + harness.APPEAR_TIMEOUT
            while not address.endswith(b"\n") and time.monotonic() < deadline:
                if select.select([read_end], [], [], 0.5)[0]:
                    chunk = os.read(read_end, 1024)
                    if not chunk:
                        break
                    address += chunk
            address = address.strip()
        finally:
            if write_end is not None:
                os.close(write_end)
            os.close(read_end)
        if not address:
            raise AssertionError("dbus-daemon did not start (exit code %s):\n%s"
                                 % (daemon.poll(), harness._tail(self.log_path)))
        self.address = address.decode()
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address

    def freeze(self):
        """Stops every process of the bus and what it started: connections stay open, nothing is answered."""
        os.killpg(self.pgid, signal.SIGSTOP)
        self.frozen = True

    def thaw(self):
        if self.frozen:
            os.killpg(self.pgid, signal.SIGCONT)
            self.frozen = False

    def close(self, grace=5.0):
        if self.log.closed:
            return
        self.thaw()
        if self.connection is not None:
            try:
                self.connection.close_sync(None)
            except GLib.Error:
                pass
            self.connection = None
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
        for proc in reversed(self.procs):
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if self.pgid is not None:
            # What the bus started (the accessibility bus daemon, the registry) is not our child.
            deadline = time.monotonic() + grace
            sig = signal.SIGTERM
            while _group_members(self.pgid):
                if time.monotonic() > deadline:
                    sig = signal.SIGKILL
                try:
                    os.killpg(self.pgid, sig)
                except ProcessLookupError:
                    break
                time.sleep(0.05)
        self.log.close()


class AccessibilityBus(SessionBus):
    """A session bus, and the accessibility bus launched from it, in one process group of their own.

    Whatever the buses start (the accessibility bus daemon, the registry) stays in that group, so it can be ended,
    or frozen, as a whole.
    """

    def _start(self):
        super()._start()
        env = self.x.env
        # Qt offers AT-SPI only when told that an assistive technology listens.
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.launcher = self._spawn([find_libexec("at-spi-bus-launcher"), "--launch-immediately", "--a11y=1"], env)
        self.connection = Gio.DBusConnection.new_for_address_sync(
            self.address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        harness.poll(self._a11y_bus_address, harness.APPEAR_TIMEOUT, "the accessibility bus", interval=0.1)

    def _a11y_bus_address(self):
        if self.launcher.poll() is not None:
            raise AssertionError("at-spi-bus-launcher exited with code %s:\n%s"
                                 % (self.launcher.returncode, harness._tail(self.log_path)))
        owned = self.connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                          "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                                          GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
        if not owned.unpack()[0]:
            return None
        reply = self.connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, -1, None)
        return reply.unpack()[0]

    def connected(self, pid):
        """Whether the process has a connection to both the session bus and the accessibility bus."""
        a11y = Gio.DBusConnection.new_for_address_sync(
            self._a11y_bus_address(),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        try:
            return all(pid in self._pids(c) for c in (self.connection, a11y))
        finally:
            a11y.close_sync(None)

    @staticmethod
    def _pids(connection):
        def call(method, args, reply):
            return connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        method, args, GLib.VariantType(reply), Gio.DBusCallFlags.NONE, -1,
                                        None).unpack()[0]
        pids = set()
        for name in call("ListNames", None, "(as)"):
            if name.startswith(":"):
                try:
                    pids.add(call("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)"))
                except GLib.Error:
                    pass  # gone meanwhile
        return pids


class SilentBus:
    """A Unix socket that takes every connection (the kernel's backlog does) and never says a word."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "silent-bus")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(self.path)
        self.sock.listen(64)
        self.address = "unix:path=" + self.path

    def close(self):
        self.sock.close()


def refusing_address(folder):
    """A socket file nobody listens on: connecting is refused at once."""
    path = os.path.join(folder, "refusing-bus")
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.bind(path)
    sock.close()
    return "unix:path=" + path


class Gate:
    """A bus address that behaves as told: refusing (nobody listens), silent (takes connections and says
    nothing), hanging up (closes each connection at once), or open, passing every connection on to a real bus,
    those it held too.
    """

    def __init__(self, folder, name, target, mode="silent"):
        self.path = os.path.join(folder, name)
        self.address = "unix:path=" + self.path
        self.target = target  # the real bus's socket path
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(self.path)
        self.sock.setblocking(False)
        self.listening = False
        self.held = []  # connections taken while silent
        self.pairs = {}  # socket -> the one it passes to
        self.mode = None
        self._stop = False
        self._lock = threading.Lock()
        self.set(mode)
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def set(self, mode):
        with self._lock:
            if mode not in ("refusing", "silent", "hanging up", "open"):
                raise ValueError(mode)
            if mode != "refusing" and not self.listening:
                self.sock.listen(64)
                self.listening = True
            self.mode = mode
            if mode == "open":
                for conn in self.held:
                    self._pass_on(conn)
                self.held = []

    def _pass_on(self, conn):
        upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        upstream.connect(self.target)
        self.pairs[conn] = upstream
        self.pairs[upstream] = conn

    def _drop(self, s):
        other = self.pairs.pop(s, None)
        s.close()
        if other is not None:
            self.pairs.pop(other, None)
            other.close()

    def _run(self):
        while not self._stop:
            with self._lock:
                watched = list(self.pairs) + ([self.sock] if self.listening else [])
            readable = select.select(watched, [], [], 0.05)[0] if watched else (time.sleep(0.05) or [])
            with self._lock:
                for s in readable:
                    if s is self.sock:
                        try:
                            conn, _ = self.sock.accept()
                        except OSError:
                            continue
                        conn.setblocking(True)
                        if self.mode == "open":
                            self._pass_on(conn)
                        elif self.mode == "hanging up":
                            conn.close()
                        else:
                            self.held.append(conn)
                    elif s in self.pairs:
                        try:
                            data = s.recv(65536, socket.MSG_DONTWAIT)
                        except BlockingIOError:
                            continue
                        except OSError:
                            data = b""
                        if not data:
                            self._drop(s)
                            continue
                        # The real bus takes the gate's credentials for the client's: the same user.
                        self.pairs[s].sendall(data)

    def close(self):
        self._stop = True
        self._thread.join()
        for s in list(self.pairs) + self.held:
            s.close()
        self.sock.close()


class FakeLauncher:
    """A session bus of its own whose org.a11y.Bus says a screen reader is on and hands out the given address."""

    XML = """<node>
      <interface name="org.a11y.Bus"><method name="GetAddress"><arg type="s" direction="out"/></method></interface>
      <interface name="org.a11y.Status">
        <property name="IsEnabled" type="b" access="read"/>
        <property name="ScreenReaderEnabled" type="b" access="read"/>
      </interface>
    </node>"""

    def __init__(self, session, address):
        self.address_given = address
        self.log = open(os.path.join(session.tmp, "fake-launcher-%d.log" % time.monotonic_ns()), "w")
        read_end, write_end = os.pipe()
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:dir=" + session.tmp,
             "--print-address=%d" % write_end], stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            pass_fds=(write_end,), preexec_fn=harness._die_with_parent)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as f:
            self.address = f.readline().decode().strip()
        if not self.address:
            raise AssertionError("dbus-daemon for the fake launcher did not start")
        self.ready = threading.Event()
        self.loop = None
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()
        if not self.ready.wait(harness.APPEAR_TIMEOUT):
            raise AssertionError("the fake launcher did not take its name")

    def _serve(self):
        context = GLib.MainContext()
        context.push_thread_default()
        connection = Gio.DBusConnection.new_for_address_sync(
            self.address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        info = Gio.DBusNodeInfo.new_for_xml(self.XML)

        def call(conn, sender, path, interface, method, args, invocation):
            invocation.return_value(GLib.Variant("(s)", (self.address_given,)))

        def get(conn, sender, path, interface, name):
            return GLib.Variant("b", True)

        for interface in info.interfaces:
            connection.register_object("/org/a11y/bus", interface, call, get, None)
        connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "RequestName", GLib.Variant("(su)", ("org.a11y.Bus", 4)), GLib.VariantType("(u)"),
                             Gio.DBusCallFlags.NONE, -1, None)
        self.loop = GLib.MainLoop(context)
        self.ready.set()
        self.loop.run()
        connection.close_sync(None)
        context.pop_thread_default()

    def close(self):
        if self.loop is not None:
            self.loop.quit()
        self._thread.join(5)
        self.daemon.terminate()
        self.daemon.wait()
        self.log.close()


def group_process(pgid, command):
    """The pid of the process of a group whose command name (as /proc shows it, cut to 15 bytes) is command."""
    for pid in _group_members(pgid):
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().strip() == command[:15]:
                    return pid
        except OSError:
            continue
    return None
