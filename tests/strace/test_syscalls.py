# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the running viewer asks of the system, seen by strace over one full run.

The viewer is opened, taken through every tab and closed, traced with all its threads.
It must open no file for writing, start no program, connect to nothing but the X display
and the session bus, and read nothing beyond libraries, the platform's own files (Qt's
plugins and settings, X11 locale and cursor data, glibc locale data, the D-Bus machine id)
and fontconfig's configuration. A second run with arguments, from another working
directory holding files with tempting names, must touch exactly the same files.

Run as `/usr/bin/python3 test_syscalls.py <viewer>`; exits 77 (skipped) without strace or
the end-to-end harness's requirements.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402

JUNK_ARGS = ["-platform", "offscreen", "-style", "fusion", "-reverse", "--help", "frame.png",
             "-qwindowgeometry", "10x10+0+0", "settings.ini"]
# Files a viewer that read its working directory or its arguments would reach for.
BAIT = ("frame.png", "settings.ini", "qt.conf", "qtlogging.ini", "fonts.conf")

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
CHANGING_CALLS = ("mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat", "renameat2",
                  "link", "linkat", "symlink", "symlinkat", "truncate", "chmod", "fchmodat", "chown",
                  "fchownat", "lchown", "utimensat", "utimes", "mknod", "mknodat", "creat")
OPENING_CALLS = ("open", "openat", "openat2", "creat", "execve", "execveat")
NETWORK_CALLS = ("connect", "bind", "sendto", "sendmsg")
PROBING_CALLS = OPENING_CALLS + CHANGING_CALLS + ("stat", "lstat", "newfstatat", "statx", "statfs", "access",
                                                  "faccessat", "faccessat2", "readlink", "readlinkat", "chdir",
                                                  "getxattr", "lgetxattr", "inotify_add_watch")

# Qt's own one-off opens, by the Qt series they were seen on (ZORVANE_QT_VERSION names the one the viewer is built
# with): each path exactly, the error it must end in, and why Qt makes it. Nothing else is let through for a Qt.
QT_OWN_OPENS = {
    "6.8": [
        # Faces added from memory get made-up names in Qt's font database, which FreeType first tries as files.
        (r":qmemoryfonts/[0-9]+", "ENOENT"),
        # The pointer's cursor, looked for by libxcb-cursor along its search path, which still ends in X11R6's.
        (r"/usr/X11R6/lib/X11/icons/default/cursors/left_ptr", "ENOENT"),
    ],
}


def qt_own_opens():
    version = os.environ.get("ZORVANE_QT_VERSION", "")
    return [(re.compile(path), error) for path, error in QT_OWN_OPENS.get(".".join(version.split(".")[:2]), [])]


LINE = re.compile(r"^(\d+) +(.*)$")
CALL = re.compile(r"^([a-z0-9_]+)\((.*)\) += (-?\d+|\?|0x[0-9a-f]+)(.*)$")
PATH_ARG = re.compile(r'"((?:[^"\\]|\\.)*)"')


def merge_unfinished(lines):
    """strace -f splits calls that other threads interrupt; put each call back on one line."""
    pending, merged = {}, []
    for raw in lines:
        m = LINE.match(raw.rstrip("\n"))
        if not m:
            continue
        pid, rest = m.groups()
        if rest.endswith("<unfinished ...>"):
            pending[pid] = rest[: -len("<unfinished ...>")].rstrip()
            continue
        resumed = re.match(r"^<\.\.\. [a-z0-9_]+ resumed>(.*)$", rest)
        if resumed:
            rest = pending.pop(pid, "") + resumed.group(1)
        merged.append((pid, rest))
    return merged


def parse(trace_path):
    calls = []
    with open(trace_path, errors="replace") as f:
        for pid, text in merge_unfinished(f):
            m = CALL.match(text)
            if m:
                name, args, result, tail = m.groups()
                calls.append({"pid": pid, "name": name, "args": args, "result": result, "tail": tail.strip(),
                              "text": text})
    return calls


def first_path(call):
    m = PATH_ARG.search(call["args"])
    return m.group(1) if m else None


class Rules:
    """What a run may touch, for one X session and one session bus."""

    def __init__(self, session, bus_path, binary):
        env = session.env
        home = os.path.expanduser("~")
        appdir = os.path.dirname(os.path.realpath(binary))
        display = session.display_name.lstrip(":").split(".")[0]
        # The display's socket (abstract or in the file system, wherever X11 keeps it) and the bus.
        self.display_socket = re.compile(r"@?/.*/\.X11-unix/X" + display + "$")
        self.bus_path = bus_path
        runtime, config, cache = env["XDG_RUNTIME_DIR"], env["XDG_CONFIG_HOME"], env["XDG_CACHE_HOME"]
        esc = re.escape
        self.readable = [re.compile(p) for p in (
            # libraries and the dynamic loader
            r".*\.so(\.[0-9]+)*$", r"/etc/ld\.so\.(cache|preload)$", r".*/glibc-hwcaps(/.*)?$",
            r"/(usr/)?lib(64)?(/x86_64-linux-gnu)?(/tls|/haswell|/x86_64)*/?$",
            # glibc: locales, character sets, the processor count, the process itself, and the overcommit
            # policy (malloc asks before it gives back a worker thread's memory)
            r"/usr/lib/locale/.*", r"/usr/share/locale/locale\.alias$", r"/usr/lib/x86_64-linux-gnu/gconv/.*",
            r"/sys/devices/system/cpu/.*", r"/proc/(self|[0-9]+)/(exe|maps|fd|status|stat|auxv|task)(/.*)?$",
            r"/proc/sys/vm/overcommit_memory$",
            # fontconfig's configuration and caches
            r"/etc/fonts/.*", r"/var/cache/fontconfig(/.*)?$", esc(cache) + r"/fontconfig(/.*)?$",
            esc(home) + r"/\.(cache/)?fontconfig(/.*)?$", esc(config) + r"/fontconfig(/.*)?$",
            # Qt: plugins (also looked for beside the executable), qt.conf, logging rules, resource paths
            r"/usr/lib/x86_64-linux-gnu/qt6(/.*)?$",
            esc(appdir) + r"/(qt6?\.conf|platforms|platformthemes|platforminputcontexts|imageformats|iconengines"
            r"|styles|accessible|accessiblebridge|xcbglintegrations|generic)$",
            r"(/etc/xdg|/usr/share/qt6|" + esc(config) + r")/(QtProject/)?qtlogging\.ini$", r":/.*",
            # X11: locale data, resources, authority, cursor themes
            r"/usr/share/X11/.*", esc(home) + r"/\.Xdefaults.*", esc(home) + r"/\.Xauthority$",
            r"/usr/share/icons/.*", r"/usr/share/pixmaps/.*", esc(home) + r"/\.(local/share/)?icons/.*",
            # D-Bus: the machine id, the bus and sandbox markers in the runtime directory
            r"/var/lib/dbus/machine-id$", r"/etc/machine-id$", esc(runtime) + r"/(bus|flatpak-info)$",
            r"/\.flatpak-info$",
        )]
        self.runtime = runtime
        self.binary = binary
        self.unmakeable = None  # where a folder may be asked for in vain

    def without_runtime_folder(self):
        """No runtime folder: Qt names one after the user in the temporary folder, which the viewer has
        pointed where nothing can be made, and warns (in the system's language) that it could not."""
        self.unmakeable = "/dev/null/"
        self.nss = re.compile(r"/var/run/nscd/socket$")
        self.readable += [re.compile(p) for p in (r"/etc/nsswitch\.conf$", r"/etc/passwd$",
                                                  r"/usr/share/locale/[^/]+/LC_MESSAGES/libc\.mo$")]

    def connection_allowed(self, call):
        if call["name"] in ("sendmsg", "sendto") and "sa_family" not in call["args"]:
            return True  # on a socket already connected
        m = re.search(r'sa_family=AF_UNIX, sun_path=(@?)"([^"]*)"', call["args"])
        if not m:
            return False
        address = m.group(1) + m.group(2)
        if self.unmakeable and self.nss.match(address):
            return True  # the user's name, looked up
        return address == self.bus_path or bool(self.display_socket.match(address))

    def readable_path(self, path):
        return any(p.match(path) for p in self.readable)


def problems(calls, rules, cwd):
    found = []
    main_pid = calls[0]["pid"] if calls else None
    # A sanitizer's runtime reads the command line and the environment before main(); the viewer never does.
    sanitized = any("libasan.so" in (first_path(c) or "") for c in calls if c["result"] != "-1")
    if sanitized:
        rules.readable.append(re.compile(r"/proc/self/(cmdline|environ)$"))
    qt_own = qt_own_opens()
    for c in calls:
        name, path = c["name"], first_path(c)
        if (name in OPENING_CALLS and path is not None and c["result"] == "-1"
                and any(p.fullmatch(path) and c["tail"].startswith(error) for p, error in qt_own)):
            continue
        if name in ("execve", "execveat"):
            if c["pid"] != main_pid or path != rules.binary or c is not calls[0]:
                found.append("starts a program: " + c["text"])
            continue
        if name in ("fork", "vfork") or (name in ("clone", "clone3") and "CLONE_THREAD" not in c["args"]):
            found.append("starts a process: " + c["text"])
        if name in OPENING_CALLS and any(flag in c["args"] for flag in WRITE_FLAGS):
            found.append("opens for writing: " + c["text"])
        if name in CHANGING_CALLS:
            # Qt makes sure the runtime directory exists; it does, so nothing changes.
            if not (name == "mkdir" and path == rules.runtime and c["tail"].startswith("EEXIST")) and not (
                    name == "mkdir" and rules.unmakeable and path.startswith(rules.unmakeable) and c["result"] == "-1"):
                found.append("changes the file system: " + c["text"])
        if name in NETWORK_CALLS and not rules.connection_allowed(c):
            found.append("connects elsewhere: " + c["text"])
        if name in OPENING_CALLS and path is not None:
            if not path.startswith(("/", ":")):
                found.append("opens a path relative to the working directory: " + c["text"])
            elif os.path.realpath(path).startswith(cwd + os.sep):
                found.append("opens a file in the working directory: " + c["text"])
            elif not rules.readable_path(path):
                found.append("reads a file of its own: " + c["text"])
    return found


def touched(calls):
    """Every path the run opened or probed, with pids taken out."""
    paths = set()
    for c in calls:
        path = first_path(c)
        if path is not None and c["name"] in PROBING_CALLS and c["name"] not in ("execve", "execveat"):
            paths.add(re.sub(r"/proc/[0-9]+/", "/proc/PID/", path))
    return paths


class Syscalls(harness.SessionTestCase):
    maxDiff = None  # every call found, not the first

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.bus = None
        cls.bus_dir = tempfile.mkdtemp(prefix="zorvane-bus-")
        cls.bus_path = os.path.join(cls.bus_dir, "socket")
        # A session bus of its own, as a desktop has, without services to start (no screen reader
        # runs). Without dbus-daemon the address leads nowhere, which the viewer must bear too.
        daemon = shutil.which("dbus-daemon")
        if daemon:
            config = os.path.join(cls.bus_dir, "session.conf")
            with open(config, "w") as f:
                f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                        ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                        "<busconfig><type>session</type><listen>unix:path=%s</listen>"
                        '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                        '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n' % cls.bus_path)
            cls.bus = subprocess.Popen([daemon, "--config-file=" + config, "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            cls.bus.stdout.readline()  # the address: the bus is ready
        cls.x.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + cls.bus_path
        # An empty entry in the loader's path means the working directory: the caller's doing, not the viewer's.
        kept = [d for d in cls.x.env.pop("LD_LIBRARY_PATH", "").split(":") if d]
        if kept:
            cls.x.env["LD_LIBRARY_PATH"] = ":".join(kept)

    @classmethod
    def tearDownClass(cls):
        if cls.bus is not None:
            cls.bus.terminate()
            cls.bus.wait()
        shutil.rmtree(cls.bus_dir, ignore_errors=True)
        super().tearDownClass()

    def traced_run(self, args, cwd):
        trace = os.path.join(self.x.tmp, "trace-%d.log" % len(os.listdir(self.x.tmp)))
        # -D keeps the viewer the direct child, so that its windows carry the pid we started.
        strace = [shutil.which("strace"), "-D", "-f", "-qq", "-s", "4096", "-o", trace,
                  "-e", "trace=%file,%network,%process,creat,truncate"]
        # LeakSanitizer, in a sanitized build, cannot look at threads that strace holds.
        self.x.env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        before = os.getcwd()
        os.chdir(cwd)
        try:
            self.x.park_pointer()
            viewer = self.x.launch(*strace[1:], harness.BINARY, *args, binary=strace[0])
            self.addCleanup(viewer.kill)
            viewer.wait_window()
        finally:
            os.chdir(before)
        for k in (1, 2, 3, 0):
            viewer.select_tab(k)
        viewer.close_via_net_close_window()
        self.assertEqual(viewer.wait_exit(), 0, "exit code; output:\n" + viewer.log())
        calls = parse(trace)
        self.assertTrue(calls and calls[0]["name"] == "execve", "the trace does not start with the viewer")
        return calls

    def test_one_full_run_touches_only_what_it_must(self):
        rules = Rules(self.x, self.bus_path, os.path.realpath(harness.BINARY))
        plain_cwd = os.path.realpath(self.x.tmp)
        plain = self.traced_run([], plain_cwd)
        self.assertEqual(problems(plain, rules, plain_cwd), [])
        self.assertTrue(any(c["name"] == "connect" and rules.connection_allowed(c) for c in plain),
                        "no connection to the X display seen: is the trace complete?")
        # The pictures are known to be PNG: Qt's image plugins, and the libraries behind them, are not even looked for.
        plugins = sorted(p for p in touched(plain) if re.search(r"/(imageformats|iconengines)(/|$)", p))
        self.assertEqual(plugins, [], "image plugins looked for")

        bait_dir = os.path.realpath(tempfile.mkdtemp(prefix="zorvane-cwd-", dir=self.x.tmp))
        for name in BAIT:
            with open(os.path.join(bait_dir, name), "w") as f:
                f.write("[Paths]\nPlugins=nowhere\n")
        junk = self.traced_run(JUNK_ARGS, bait_dir)
        self.assertEqual(problems(junk, rules, bait_dir), [])
        self.assertEqual(sorted(touched(junk) ^ touched(plain)), [],
                         "files touched by one run only (arguments or working directory mattered)")

    def test_without_a_runtime_folder_nothing_is_made(self):
        rules = Rules(self.x, self.bus_path, os.path.realpath(harness.BINARY))
        rules.without_runtime_folder()
        cwd = os.path.realpath(self.x.tmp)
        # Where a folder would be made in its stead.
        temporary = tempfile.mkdtemp(prefix="zorvane-tmp-", dir=self.x.tmp)
        saved = dict(self.x.env)
        self.addCleanup(lambda: (self.x.env.clear(), self.x.env.update(saved)))
        del self.x.env["XDG_RUNTIME_DIR"]
        self.x.env["TMPDIR"] = temporary
        calls = self.traced_run([], cwd)
        self.assertEqual(problems(calls, rules, cwd), [])
        self.assertEqual(os.listdir(temporary), [], "made in the temporary folder")


if __name__ == "__main__":
    if shutil.which("strace") is None:
        harness.stand_aside(["strace (Debian: strace)"])
    harness.main()
