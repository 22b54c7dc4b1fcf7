# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Orca, Debian's screen reader, running for a test in a session of its own, and what it says.

An OrcaSession starts speech-dispatcher (espeak-ng, its sound sent to ALSA's null device so that each
utterance completes) and Orca (desktop layout, mouse review on, first start skipped by a settings file)
in an X session with a private session bus and AT-SPI bus (harness.XSession, buses.AccessibilityBus).
Its preferences, runtime folder and GSettings stay in the session's temporary folder.

Orca writes its debug output through a pseudo-terminal (`script -qfc`), so each line lands in the log at
once; utterances() reads back its SPEECH OUTPUT lines. missing() names what is not installed.
"""

import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import time

import harness

SPEECHD_CONFIG = "/etc/speech-dispatcher"
REQUIRED = ("orca", "speech-dispatcher", "script", "xkbcomp")

# Orca's desktop layout; Insert is its modifier.
DESKTOP_LAYOUT = 1

# Orca takes two presses of one key within its double-click time for a double press.
SAME_KEY_GAP = 0.75

_STAMP = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - ")
# What Orca says, then the voice it asked for: right after it on Orca 43, after a space on Orca 48.
_SPEECH = re.compile(r"^SPEECH OUTPUT: '(.*?)'(?: ?\[?\{'.*)?\Z", re.DOTALL)
# The line Orca writes once it listens to the accessibility bus, by version.
_STARTED = {"43": "ORCA: Starting ATSPI registry.", "48": "ORCA: Starting Atspi main event loop"}


def missing():
    absent = [p for p in REQUIRED if shutil.which(p) is None]
    if not os.path.isdir(SPEECHD_CONFIG):
        absent.append("speech-dispatcher's configuration")
    if not any(os.access(os.path.join(d, "sd_espeak-ng"), os.X_OK)
               for d in ("/usr/lib/speech-dispatcher-modules", "/usr/libexec/speech-dispatcher-modules")):
        absent.append("speech-dispatcher-espeak-ng")
    return absent


def _die_with_parent():
    os.setsid()
    harness._die_with_parent()


class OrcaSession:
    """speech-dispatcher and Orca for one X session and its buses; close() ends both."""

    def __init__(self, x, bus):
        self.x = x
        self.bus = bus
        self.root = os.path.join(x.tmp, "orca-%d" % time.monotonic_ns())
        self.procs = []
        self._keys = {}
        try:
            self._prepare()
            self._start_speech()
            self._start_orca()
        except BaseException:
            self.close()
            raise

    # -- the session's files

    def _prepare(self):
        self.home = os.path.join(self.root, "home")
        self.prefs = os.path.join(self.root, "prefs")
        self.runtime = os.path.join(self.root, "runtime")
        self.bin = os.path.join(self.root, "bin")
        self.speechd_config = os.path.join(self.root, "speech-dispatcher")
        for folder in (self.home, self.prefs, self.runtime, self.bin):
            os.makedirs(folder, mode=0o700)
        # Sound goes nowhere, at once.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        shutil.copytree(SPEECHD_CONFIG, self.speechd_config)
        with open(os.path.join(self.speechd_config, "speechd.conf"), "a") as f:
            # espeak-ng alone: naming one module keeps the others (mbrola, the dummy) from being tried.
            f.write('\nAudioOutputMethod "alsa"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\nDefaultLanguage "en"\n')
        # Orca declines to start while another Orca of the same user runs (it asks pgrep), and the
        # machine may run other sessions' tests: this session's Orca sees none.
        pgrep = os.path.join(self.bin, "pgrep")
        with open(pgrep, "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(pgrep, 0o755)
        settings = {"enableMouseReview": True, "keyboardLayout": DESKTOP_LAYOUT,
                    "orcaModifierKeys": ["Insert", "KP_Insert"], "speechServerFactory": "speechdispatcherfactory",
                    "enableSpeech": True, "enableBraille": False, "enableSound": False,
                    "enableTutorialMessages": False, "presentToolTips": False}
        with open(os.path.join(self.prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": dict(settings, startingProfile=["Default", "default"],
                                       activeProfile=["Default", "default"]),
                       "profiles": {"default": dict(settings, profile=["Default", "default"])},
                       "pronunciations": {}, "keybindings": {}}, f, indent=4)
        self.env = dict(self.x.env)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "GSETTINGS_BACKEND": "memory",
            "DBUS_SESSION_BUS_ADDRESS": self.bus.address,
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(self.runtime, "speechd.sock"),
            "PATH": self.bin + os.pathsep + self.x.env.get("PATH", os.environ.get("PATH", "/usr/bin:/bin")),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "PYTHONDONTWRITEBYTECODE": "1",
        })
        self.env.pop("AT_SPI_BUS_ADDRESS", None)

    def _spawn(self, argv, log):
        proc = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                preexec_fn=_die_with_parent, cwd=self.home)
        self.procs.append(proc)
        return proc

    # -- speech

    def _start_speech(self):
        self.speechd_log = os.path.join(self.root, "speechd.log")
        socket_path = os.path.join(self.runtime, "speechd.sock")
        with open(self.speechd_log, "w") as log:
            self.speechd = self._spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                                        "--communication-method", "unix_socket", "--socket-path", socket_path,
                                        "--config-dir", self.speechd_config, "--log-dir", self.root,
                                        "--pid-file", os.path.join(self.root, "speechd.pid")], log)

        def ready():
            if self.speechd.poll() is not None:
                raise AssertionError("speech-dispatcher exited with code %s:\n%s"
                                     % (self.speechd.returncode, harness._tail(self.speechd_log)))
            return os.path.exists(socket_path)
        harness.poll(ready, harness.APPEAR_TIMEOUT, "speech-dispatcher's socket", interval=0.1)

    # -- Orca

    def _start_orca(self):
        self.log_path = os.path.join(self.root, "orca.log")
        self._script_out = open(os.path.join(self.root, "script.out"), "w")
        command = " ".join(shlex.quote(a) for a in ["orca", "--user-prefs", self.prefs, "--debug-file", "/dev/stdout"])
        self.orca = self._spawn(["script", "-qfc", command, self.log_path], self._script_out)
        harness.poll(lambda: self._alive() and any(line in self.log() for line in _STARTED.values()),
                     harness.APPEAR_TIMEOUT, "Orca to start (a line of " + " or ".join(
                         "Orca %s's %r" % item for item in _STARTED.items()) + ")")
        # Its greeting spoken, it listens.
        harness.poll(lambda: self.utterances(), harness.APPEAR_TIMEOUT, "Orca's greeting")

    def _alive(self):
        if self.orca.poll() is not None:
            raise AssertionError("Orca exited with code %s:\n%s" % (self.orca.returncode, self.tail()))
        return True

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def tail(self, lines=60):
        return harness._tail(self.log_path, lines)

    def entries(self):
        """Orca's debug lines, a timestamped line and its continuations as one."""
        out = []
        for line in self.log().replace("\r\n", "\n").split("\n"):
            if _STAMP.match(line):
                out.append(_STAMP.sub("", line))
            elif out and line.startswith(" " * 18):
                out[-1] += "\n" + line[18:]
        return out

    def utterances(self):
        """Everything Orca has said, in order."""
        said = []
        for entry in self.entries():
            m = _SPEECH.match(entry)
            if m:
                said.append(m.group(1))
        return said

    def mark(self):
        """Where the utterances stand now; said_since() gives what comes after."""
        return len(self.utterances())

    def said_since(self, mark):
        return self.utterances()[mark:]

    def wait_said(self, mark, predicate, what, timeout=harness.APPEAR_TIMEOUT):
        """The utterances since mark once predicate accepts them."""
        def heard():
            self._alive()
            said = self.said_since(mark)
            return said if predicate(said) else None
        try:
            return harness.poll(heard, timeout, what, interval=0.1)
        except AssertionError as exc:
            raise AssertionError("%s; Orca said since: %r" % (exc, self.said_since(mark))) from None

    def wait_quiet(self, quiet=0.6):
        """Returns once Orca has said nothing new for `quiet` seconds: what a step set off has all been said."""
        state = {"count": -1, "since": time.monotonic()}

        def settled():
            self._alive()
            count = len(self.utterances())
            if count != state["count"]:
                state["count"], state["since"] = count, time.monotonic()
            return time.monotonic() - state["since"] >= quiet
        harness.poll(settled, harness.APPEAR_TIMEOUT, "Orca to fall silent", interval=0.1)

    # -- keys, typed as a keyboard would through XTEST

    def press(self, *keys):
        """Presses each key (xdotool names, "Insert+KP_Home" for chords), one key a double-press gap apart."""
        for key in keys:
            last = self._keys.get(key)
            if last is not None:
                wait = SAME_KEY_GAP - (time.monotonic() - last)
                if wait > 0:
                    time.sleep(wait)
            self.x.xdotool("key", "--delay", 60, key)
            self._keys[key] = time.monotonic()

    def end_command(self):
        """Lets Orca hear of a window's activation again after one of its own commands.

        While the last input Orca saw was one of its commands, it takes a window's activation for a side effect
        of its key grab and says nothing. A key would not reach it with no window focused; a left click on the
        bare desktop, held long enough for the registry to see it, does.
        """
        entries = len(self.entries())
        self.x.park_pointer()
        self.x.button(1, True)
        time.sleep(0.3)
        self.x.button(1, False)
        harness.poll(lambda: any("mouse:button:1r" in e for e in self.entries()[entries:]), harness.APPEAR_TIMEOUT,
                     "Orca to see a click on the desktop", interval=0.1)

    # -- ending

    def close(self, keep_log_as=None):
        """Ends speech-dispatcher and Orca; keep_log_as, if given, is where Orca's log is copied first."""
        if keep_log_as and os.path.exists(getattr(self, "log_path", "")):
            shutil.copy(self.log_path, keep_log_as)
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for proc in reversed(self.procs):
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait()
        if getattr(self, "_script_out", None):
            self._script_out.close()
        self.procs = []
