# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The viewer under calls from a hostile or buggy client on its accessibility bus.

Run as `/usr/bin/python3 test_hostile_bus.py <viewer-binary> [unittest args]`.

A table of calls, made from the viewer's own tree and introspection: every object (and made-up paths) x every
AT-SPI interface (listed or not, and an unknown one) x every method, with wrong argument types and counts,
extremes, reversed ranges, every boundary, granularity and coordinate type and some beyond, unknown members, and
Properties Get/GetAll/Set on every interface and property. Each call goes straight to the viewer's connection and
has a time limit. It fails on a crash, an unanswered call, a sanitizer report, a page change no call should make,
a reply that is plainly wrong, or a viewer that is busy afterwards; it names the first failing call as a busctl
line. One viewer serves the table; a fresh one follows a crash or a hang, which is recorded. Then calls while
clicks switch pages, one after another and all sent at once, and X drag-and-drop messages and selection requests.

ZORVANE_HOSTILE_CALL_LIMIT sets each call's limit in seconds (2); ZORVANE_HOSTILE_SANITIZED=1 makes it fail unless
the viewer runs with AddressSanitizer, as the sanitized suite sets.

Exits 77 (CTest's skip code) when D-Bus, the AT-SPI bus or the Python bindings are missing, or when the e2e
harness skips; where every test is required, fails naming them instead.
"""

import json
import os
import re
import shlex
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import buses  # noqa: E402
import harness  # noqa: E402
from harness import APPEAR_TIMEOUT  # noqa: E402

try:
    from gi.repository import Gio, GLib
    _GI_ERROR = None
except (ImportError, ValueError) as exc:  # reported as a skip
    _GI_ERROR = exc

# Each call's time limit, in seconds: far beyond what any answer takes, even sanitized on a loaded machine, and
# short enough that a hang costs little. A sanitized build's tests set it higher (tests/a11y/CMakeLists.txt).
CALL_LIMIT = float(os.environ.get("ZORVANE_HOSTILE_CALL_LIMIT", "2"))
# A fresh viewer after each crash or hang, up to this many; the table stops there.
MAX_RESTARTS = 20
# Failures of each kind listed in full (crashes, hangs and calls unanswered thrice as many); the rest are counted.
MAX_LISTED_KIND = 8
REST_SECONDS = 2.0
# Texts this short are tried at every offset.
SHORT_TEXT = 40

I32_MIN, I32_MAX = -2 ** 31, 2 ** 31 - 1
U32_MAX = 2 ** 32 - 1
I64_MIN, I64_MAX = -2 ** 63, 2 ** 63 - 1

ROOT_PATH = "/org/a11y/atspi/accessible/root"
TREE_PATH = "/org/a11y/atspi/accessible"
A = "org.a11y.atspi."
PROPERTIES = "org.freedesktop.DBus.Properties"
INTROSPECTABLE = "org.freedesktop.DBus.Introspectable"
PEER = "org.freedesktop.DBus.Peer"
UNKNOWN_INTERFACE = A + "NoSuchInterface"
# Interfaces every object has, whether or not GetInterfaces lists them.
ALWAYS = (PROPERTIES, INTROSPECTABLE, PEER)

# AT-SPI's state bits (AtspiStateType).
SHOWING = 25

# The AT-SPI interfaces and methods (in-signature, argument names) the viewer has no object for, so that its
# introspection cannot give them; what it introspects is taken over these.
KNOWN = {
    A + "EditableText": {
        "SetTextContents": ("s", ["newContents"]), "InsertText": ("isi", ["position", "text", "length"]),
        "CopyText": ("ii", ["startPos", "endPos"]), "CutText": ("ii", ["startPos", "endPos"]),
        "DeleteText": ("ii", ["startPos", "endPos"]), "PasteText": ("i", ["position"]),
    },
    A + "Selection": {
        "GetSelectedChild": ("i", ["selectedChildIndex"]), "SelectChild": ("i", ["childIndex"]),
        "DeselectSelectedChild": ("i", ["selectedChildIndex"]), "IsChildSelected": ("i", ["childIndex"]),
        "SelectAll": ("", []), "ClearSelection": ("", []), "DeselectChild": ("i", ["childIndex"]),
    },
    A + "Value": {"SetCurrentValue": ("d", ["value"])},
    A + "Table": {
        "GetAccessibleAt": ("ii", ["row", "column"]), "GetIndexAt": ("ii", ["row", "column"]),
        "GetRowHeader": ("i", ["row"]), "IsSelected": ("ii", ["row", "column"]),
        "AddRowSelection": ("i", ["row"]), "GetRowColumnExtentsAtIndex": ("i", ["index"]),
    },
    A + "Image": {"GetImageExtents": ("u", ["coordType"]), "GetImagePosition": ("u", ["coordType"]),
                  "GetImageSize": ("", [])},
    A + "Hypertext": {"GetNLinks": ("", []), "GetLink": ("i", ["linkIndex"]),
                      "GetLinkIndex": ("i", ["characterIndex"])},
    A + "Document": {"GetLocale": ("", []), "GetAttributeValue": ("s", ["attributename"]),
                     "GetAttributes": ("", [])},
    A + "Text": {"GetStringAtOffset": ("iu", ["offset", "granularity"])},
    UNKNOWN_INTERFACE: {"Anything": ("", [])},
}
KNOWN_PROPERTIES = {
    A + "Value": {"CurrentValue": "d", "MinimumValue": "d", "MaximumValue": "d"},
    A + "Image": {"ImageDescription": "s"},
    A + "Document": {"PageCount": "i"},
    A + "Selection": {"NSelectedChildren": "i"},
}

# Calls that may change what the window shows, and so are checked for it; with valid arguments, the ones named in
# switches() are expected to.
CHANGING = {"DoAction", "SelectChild", "DeselectChild", "DeselectSelectedChild", "SelectAll", "ClearSelection",
            "SetTextContents", "InsertText", "CutText", "DeleteText", "PasteText", "SetCaretOffset", "AddSelection",
            "RemoveSelection", "SetSelection", "GrabFocus", "ScrollTo", "ScrollToPoint", "SetExtents",
            "SetPosition", "SetSize", "Set", "SetCurrentValue", "AddRowSelection"}

# Values an argument takes, by what it means (from its name in the introspection) and its type.
BOUNDARIES = [0, 1, 2, 3, 4, 5, 6, 7, 99, U32_MAX]
GRANULARITIES = [0, 1, 2, 3, 4, 5, 99, U32_MAX]
COORDINATES = [0, 1, 2, 3, 99, U32_MAX]
INDICES = [0, -1, 1, 3, 4, I32_MAX, I32_MIN]
POINTS = [0, -1, 400, I32_MAX, I32_MIN]
SAMPLES = {"s": "x", "i": 1, "u": 1, "d": 1.0, "b": True, "as": ["x"]}  # a value of each simple type
SWAPS = {"s": "", "d": 1.5, "x": 1, "b": True, "v": GLib.Variant("i", 1) if _GI_ERROR is None else None}


def meaning(member, name):
    n = name.lower()
    if "coord" in n:
        return "coord"
    if "granularity" in n:
        return "granularity"
    if "clip" in n:
        return "clip"
    if n == "type" or "boundary" in n:
        return "boundary"
    if "offset" in n or n in ("position", "startpos", "endpos", "characterindex", "length"):
        return "offset"
    if n in ("x", "y", "width", "height"):
        return "point"
    return "index"


class Case:
    """One call: where, what, with which arguments, and what it must answer."""

    def __init__(self, path, interface, member, signature, args, tag, expect="any", check=None):
        self.path, self.interface, self.member = path, interface, member
        self.signature, self.args, self.tag = signature, list(args), tag
        self.expect = expect  # "error", "reply" or "any"
        self.check = check  # reply -> None or what is wrong with it
        self.switch_to = None  # the page a valid switching call shows

    def key(self):
        """Cases that fail alike: one is reported, and after a crash or hang the others are not tried."""
        kind = "unlisted" if self.tag.startswith("unlisted") else self.tag.split(" =")[0]
        return self.interface, self.member, kind

    def method(self):
        """After a crash, a hang or no answer, the method's other cases are not tried: one fault each."""
        return self.interface, self.member

    def variant(self):
        if not self.signature:
            return None
        return GLib.Variant("(%s)" % self.signature, tuple(self.args))

    def busctl(self, address, destination):
        if self.interface is None:
            # busctl asks for an interface: the same call through Gio.
            q = json.dumps
            body = "m.set_body(GLib.Variant(%s, tuple(%s))); " % (q("(%s)" % self.signature), q(self.args)) \
                if self.signature else ""
            script = ("from gi.repository import Gio, GLib; "
                      "c = Gio.DBusConnection.new_for_address_sync(%s, Gio.DBusConnectionFlags(9), None, None); "
                      "m = Gio.DBusMessage.new_method_call(%s, %s, None, %s); %s"
                      "print(c.send_message_with_reply_sync(m, 0, %d, None)[0].print_(0))"
                      % (q(address), q(destination), q(self.path), q(self.member), body, CALL_LIMIT * 1000))
            return "/usr/bin/python3 -c " + shlex.quote(script)
        words = ["busctl", "--address=" + address, "--timeout=%g" % CALL_LIMIT, "call", destination, self.path,
                 self.interface, self.member]
        if self.signature:
            words.append(self.signature)
            for t, value in zip(self.signature, self.args):
                words.extend(busctl_value(t, value))
        return " ".join(shlex.quote(str(w)) for w in words)

    def __str__(self):
        return "%s %s.%s(%s) [%s]" % (self.path, self.interface or "(no interface)", self.member,
                                      ", ".join(repr(a) for a in self.args), self.tag)


def busctl_value(t, value):
    """A value as busctl's call takes it: a variant by its type, an array by its length."""
    if t == "v":
        return [value.get_type_string(), *busctl_value(value.get_type_string(), value.unpack())]
    if t.startswith("a"):
        return [len(value), *(w for item in value for w in busctl_value(t[1:], item))]
    if t == "b":
        return ["true" if value else "false"]
    return [value]


# --------------------------------------------------------------------------
# the viewer on the bus


class Target:
    """A running viewer, its connection on the accessibility bus, and its tree as it shows at start."""

    def __init__(self, session, bus_address, connection, rest=None):
        self.x = session
        self.address = bus_address
        self.connection = connection
        self.viewer = session.launch()
        self.viewer.wait_window()
        self.pid = self.viewer.pid
        # Before any call: a call that leaves it busy must not raise the bar. A fresh viewer after a crash takes
        # the first one's.
        self.rest = rest or self.at_rest()
        if os.environ.get("ZORVANE_HOSTILE_SANITIZED") == "1" and not self.sanitized():
            raise AssertionError("the sanitized suite runs a viewer without AddressSanitizer: %s"
                                 % self.viewer.proc.args[0])
        self.name = harness.poll(self._unique_name, APPEAR_TIMEOUT, "the viewer's connection on the bus", 0.1)
        self.objects = harness.poll(self._walk, APPEAR_TIMEOUT, "the viewer's window on the bus", 0.2)
        self.by_path = {o["path"]: o for o in self.objects}
        self.tab_list = next(o for o in self.objects if o["role"] == "page tab list")
        self.tabs = [o for o in self.objects if o["role"] == "page tab"]
        self.panels = [next(c for c in self.objects if c["parent"] == t["path"]) for t in self.tabs]
        self.frame = next(o for o in self.objects if o["role"] == "frame")
        self.shown = 0

    def sanitized(self):
        with open("/proc/%d/maps" % self.pid) as f:
            return "libasan" in f.read()

    def call(self, path, interface, member, args=None, limit=CALL_LIMIT):
        if interface is None:
            # D-Bus lets a call leave its interface out; Gio's plain call does not.
            message = Gio.DBusMessage.new_method_call(self.name, path, None, member)
            if args is not None:
                message.set_body(args)
            reply, _ = self.connection.send_message_with_reply_sync(message, Gio.DBusSendMessageFlags.NONE,
                                                                    int(limit * 1000), None)
            reply.to_gerror()
            return reply.get_body() or GLib.Variant("()", ())
        return self.connection.call_sync(self.name, path, interface, member, args, None,
                                         Gio.DBusCallFlags.NO_AUTO_START, int(limit * 1000), None)

    def value(self, path, interface, member, args=None):
        return self.call(path, interface, member, args, limit=harness.REPLY_TIMEOUT).unpack()

    def _unique_name(self):
        bus = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
        names = self.connection.call_sync(*bus, "ListNames", None, None, Gio.DBusCallFlags.NONE, -1,
                                          None).unpack()[0]
        for name in names:
            if not name.startswith(":"):
                continue
            try:
                pid = self.connection.call_sync(*bus, "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
                                                None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
            except GLib.Error:
                continue
            if pid == self.pid:
                return name
        return None

    def _walk(self):
        """Every object under the root with its role, interfaces, text and introspection; None until the window
        is there."""
        found = []

        def visit(path, parent):
            obj = {"path": path, "parent": parent,
                   "role": self.value(path, A + "Accessible", "GetRoleName")[0],
                   "interfaces": set(self.value(path, A + "Accessible", "GetInterfaces")[0]),
                   "xml": self.value(path, INTROSPECTABLE, "Introspect")[0]}
            if A + "Text" in obj["interfaces"]:
                obj["text"] = self.value(path, A + "Text", "GetText", GLib.Variant("(ii)", (0, -1)))[0]
            found.append(obj)
            for _, child in self.value(path, A + "Accessible", "GetChildren")[0]:
                visit(child, path)
        visit(ROOT_PATH, None)
        if not any(o["role"] == "frame" for o in found) or not any(o["role"] == "page tab" for o in found):
            return None
        return found

    def alive(self):
        return self.viewer.running()

    def answers(self):
        """Whether the viewer still answers an ordinary call within the limit."""
        try:
            self.call(ROOT_PATH, A + "Accessible", "GetRole")
            return True
        except GLib.Error:
            return False

    def shows(self, k):
        """Whether page k's panel is showing, as the viewer says."""
        states = self.value(self.panels[k]["path"], A + "Accessible", "GetState")[0]
        return bool(states[SHOWING // 32] & (1 << (SHOWING % 32)))

    def shown_pages(self):
        return [k for k in range(len(self.panels)) if self.shows(k)]

    def cpu_and_switches(self):
        """(CPU time in clock ticks, context switches of all threads) of the viewer so far."""
        with open("/proc/%d/stat" % self.pid) as f:
            stat = f.read()
        fields = stat[stat.rindex(")") + 2:].split()
        ticks = int(fields[11]) + int(fields[12])
        switches = 0
        for task in os.listdir("/proc/%d/task" % self.pid):
            try:
                with open("/proc/%d/task/%s/status" % (self.pid, task)) as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            switches += int(line.split()[1])
            except OSError:
                pass  # a thread that ended meanwhile
        return ticks, switches

    def activity(self, seconds=REST_SECONDS):
        """CPU ticks and context switches over `seconds` with nothing asked of it."""
        t0, s0 = self.cpu_and_switches()
        time.sleep(seconds)
        t1, s1 = self.cpu_and_switches()
        return t1 - t0, s1 - s0

    def at_rest(self):
        """The viewer's activity at rest, once it has painted everything and the strip's fades have ended."""
        shots = []

        def steady():
            self.viewer.settle()
            shots.append(self.viewer.client_image())
            return len(shots) >= 3 and all(harness.same_image(shot, shots[-1]) for shot in shots[-3:])
        harness.poll(steady, APPEAR_TIMEOUT, "the window to stop changing", interval=0.1)
        return self.activity()

    def log(self):
        try:
            with open(self.viewer.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""


SANITIZER_REPORT = re.compile(r"ERROR: AddressSanitizer|runtime error:|LeakSanitizer|ERROR: \w+Sanitizer")


def sanitizer_report(text):
    m = SANITIZER_REPORT.search(text)
    return text[max(0, m.start() - 200):m.start() + 3000] if m else None


# --------------------------------------------------------------------------
# the table of cases


def introspected(objects):
    """{interface: {member: (in-signature, [arg names])}} and {interface: {property: type}}: the hand-made table,
    overridden by what the viewer's objects introspect."""
    methods = {i: dict(m) for i, m in KNOWN.items()}
    props = {i: dict(p) for i, p in KNOWN_PROPERTIES.items()}
    for obj in objects:
        root = ElementTree.fromstring(obj["xml"])
        for iface in root.findall("interface"):
            name = iface.get("name")
            for m in iface.findall("method"):
                ins = [a for a in m.findall("arg") if a.get("direction", "in") == "in"]
                methods.setdefault(name, {})[m.get("name")] = ("".join(a.get("type") for a in ins),
                                                              [a.get("name") or "" for a in ins])
            for p in iface.findall("property"):
                props.setdefault(name, {})[p.get("name")] = p.get("type"), p.get("access")
    for table in props.values():
        for k, v in table.items():
            if isinstance(v, str):
                table[k] = (v, "read")
    for name in (A + "Accessible", A + "Component", A + "Action", A + "Text", A + "Application"):
        methods.setdefault(name, {})
    return methods, props


def out_signatures(objects):
    """{(interface, member): out-signature} from the introspection."""
    out = {}
    for obj in objects:
        for iface in ElementTree.fromstring(obj["xml"]).findall("interface"):
            for m in iface.findall("method"):
                outs = [a.get("type") for a in m.findall("arg") if a.get("direction") == "out"]
                out[(iface.get("name"), m.get("name"))] = "".join(outs)
    return out


def base_value(t, what, obj):
    """An argument's ordinary value: the first it is tried with."""
    return values_for(t, what, obj)[0]


def values_for(t, what, obj):
    """The values an argument is tried with, the first its ordinary one."""
    if t == "s":
        return ["Name", "", "\u0645" * 3, "x" * 4096]
    if t == "b":
        return [False, True]
    if t == "d":
        return [0.0, -1.0, 1e308, float("nan")]
    if t == "x":
        return [0, -1, I64_MAX, I64_MIN]
    if t == "t":
        return [0, 2 ** 64 - 1]
    if t == "v":
        return [GLib.Variant("i", 0), GLib.Variant("s", "x")]
    if what == "boundary":
        return BOUNDARIES
    if what == "granularity":
        return GRANULARITIES
    if what == "coord":
        return COORDINATES
    if what == "clip":
        return [0, 1, 2, 3, 4, U32_MAX]
    if what == "offset":
        n = len(obj.get("text", ""))
        return sorted({0, -1, n - 1, n, n + 1, I32_MAX, I32_MIN}, key=abs) if t == "i" else [0, 1, U32_MAX]
    if what == "point":
        return POINTS if t == "i" else [0, U32_MAX]
    return INDICES if t == "i" else [0, 1, U32_MAX]


def out_of_range(member, names, args):
    """What makes a call with a valid signature one that must get an error, or None."""
    for name, value in zip(names, args):
        what = meaning(member, name)
        if what == "boundary" and member in ("GetTextAtOffset", "GetTextBeforeOffset", "GetTextAfterOffset") \
                and value not in range(7):
            return "boundary type = %d" % value
        if what == "granularity" and value not in range(5):
            return "granularity = %d" % value
        if what == "coord" and value not in range(3):
            return "coordinate type = %d" % value
    return None


def text_rule(obj, member, args):
    """A check of a text reply by the rules every answer keeps, or None."""
    text = obj.get("text")
    if text is None:
        return None
    n = len(text)

    def span(reply):
        s, start, end = reply
        if s == "" and -1 <= start <= end <= n + 1:
            return None
        if not (0 <= start < end <= n) or text[start:end] != s:
            return "%r at %d..%d is not the text there (%r), in a text of %d" % (s, start, end,
                                                                                 text[max(start, 0):end], n)
        return None

    def unit(reply):
        wrong = span(reply)
        if wrong:
            return wrong
        s, start, end = reply
        k, kind = args
        if not 0 <= k < n:
            return None
        # A character is one; the unit at an offset reaches it.
        want = {"GetTextAtOffset": (k, k + 1), "GetStringAtOffset": (k, k + 1),
                "GetTextBeforeOffset": (k - 1, k) if k > 0 else None,
                "GetTextAfterOffset": (k + 1, k + 2) if k + 1 < n else None}[member]
        if kind == 0 and want and (start, end) != want:
            return "%r at %d..%d, not the character at %d..%d" % (s, start, end, *want)
        if member == "GetTextAtOffset" and not start <= k <= end:
            return "%r at %d..%d does not reach offset %d" % (s, start, end, k)
        return None

    if member in ("GetTextAtOffset", "GetTextBeforeOffset", "GetTextAfterOffset", "GetStringAtOffset"):
        return unit if len(args) == 2 else span
    if member == "GetText":
        start, end = args
        if 0 <= start <= n and (end == -1 or start <= end <= n):
            want = text[start:] if end == -1 else text[start:end]
        elif 0 <= end < start <= n:
            want = ""
        else:
            return None
        return lambda reply: None if reply[0] == want else "%r, not %r" % (reply[0][:40], want[:40])
    if member == "GetCharacterAtOffset":
        (k,) = args
        if 0 <= k < n:
            return lambda reply: None if reply[0] == ord(text[k]) else "%d, not %d (%r)" % (reply[0], ord(text[k]),
                                                                                       text[k])
    if member == "GetCharacterCount":
        return lambda reply: None if reply[0] == n else "%d, not %d" % (reply[0], n)
    return None


def out_check(out, inner=None):
    """The reply has the method's out-signature, and passes inner."""
    def check(reply):
        got = reply.get_type_string()[1:-1]
        if out is not None and got != out:
            return "reply of type (%s), not (%s)" % (got, out)
        return inner(reply.unpack()) if inner else None
    return check


def generate(target, methods, props, outs, full_paths):
    """The table: a list of (group name, [Case]), each group one object's calls of one kind.

    Every object gets each method of every interface it lists with each argument through its values, each method
    of the others with ordinary arguments, and each property of every interface; the objects of full_paths (one of
    each kind, on the shown page and on a hidden one) also every wrong signature and unknown member. Calls with
    valid signatures come first, then the properties, then the wrong signatures, so that a viewer that crashes on
    the last still shows how it answers the first."""
    phases = {"valid": [], "properties": [], "signatures": []}
    fake = [TREE_PATH + "/4294967295", TREE_PATH + "/0", TREE_PATH + "/2147483647_", TREE_PATH,
            "/org/a11y/atspi/null", ROOT_PATH + "/x", "/"]
    objects = target.objects + [{"path": p, "role": "made-up", "interfaces": set(), "parent": None} for p in fake]
    for obj in objects:
        cases, wrong = [], []
        full = obj["path"] in full_paths or obj["role"] == "made-up" and obj["path"] == fake[0]
        listed = obj["interfaces"] | set(ALWAYS)
        for iface, members in methods.items():
            if iface in (PROPERTIES, INTROSPECTABLE, PEER):
                continue
            on = iface in listed
            for member, (sig, names) in members.items():
                out = outs.get((iface, member))
                base = [base_value(t, meaning(member, n), obj) for t, n in zip(sig, names)]
                # Ordinary arguments, then each argument through its values.
                tried = []
                variants = [(base, "ordinary")]
                if on:
                    for i, (t, n) in enumerate(zip(sig, names)):
                        for v in values_for(t, meaning(member, n), obj)[1:]:
                            variants.append((base[:i] + [v] + base[i + 1:], "%s = %r" % (n or "arg%d" % i, v)))
                    if sig == "ii" and obj.get("text") is not None:
                        n = len(obj["text"])
                        variants += [([5, 2], "reversed range = 5, 2"), ([n, 0], "reversed range = n, 0"),
                                     ([I32_MIN, I32_MAX], "extreme range"), ([0, -1], "to the end")]
                    if "i" in sig and len(sig) >= 2 and obj.get("text") is not None and member.endswith("Offset"):
                        n = len(obj["text"])
                        # Every offset of a short text, the ends of a long one.
                        offsets = range(-1, n + 2) if n <= SHORT_TEXT else sorted({-1, 0, 1, n - 1, n, n + 1})
                        for k in offsets:
                            for b in BOUNDARIES if member != "GetStringAtOffset" else GRANULARITIES:
                                variants.append(([k, b], "boundary sweep = offset %d, type %d" % (k, b)))
                for args, tag in variants:
                    if (tuple(map(repr, args))) in tried:
                        continue
                    tried.append(tuple(map(repr, args)))
                    if not on:
                        case = Case(obj["path"], iface, member, sig, args, "unlisted " + tag, expect="error")
                    else:
                        bad = out_of_range(member, names, args)
                        if bad:
                            case = Case(obj["path"], iface, member, sig, args, bad, expect="error")
                        else:
                            rule = text_rule(obj, member, args) if iface == A + "Text" else None
                            case = Case(obj["path"], iface, member, sig, args, tag, check=out_check(out, rule))
                    cases.append(case)
                    if not on:
                        break
                if full and on:
                    wrong += wrong_signatures(obj, iface, member, sig)
            if full and on:
                wrong.append(Case(obj["path"], iface, "NoSuchMember", "", [], "unknown member", expect="error"))
                # Without an interface: D-Bus allows it, and the object must not take it for another's method.
                for member, (sig, names) in members.items():
                    args = [base_value(t, meaning(member, n), obj) for t, n in zip(sig, names)]
                    wrong.append(Case(obj["path"], None, member, sig, args, "no interface"))
        plain, wrong_props = property_cases(obj, props, listed, full)
        wrong += wrong_props
        if full:
            wrong.append(Case(obj["path"], UNKNOWN_INTERFACE, "Anything", "i", [0], "unknown interface",
                              expect="error"))
        for phase, group in (("valid", cases), ("properties", plain), ("signatures", wrong)):
            for case in group:
                mark_switch(target, obj, case)
            if group:
                phases[phase].append(("%s (%s)" % (obj["path"], phase), group))
    return phases["valid"] + phases["properties"] + phases["signatures"]


def wrong_signatures(obj, iface, member, sig):
    """Each call with a signature its method does not take: none, one short, one extra, each argument swapped."""
    cases = []
    base = {"i": 0, "u": 0, "s": "Name", "b": False, "d": 0.0, "x": 0, "v": GLib.Variant("i", 0)}
    args = [base[t] for t in sig]
    if sig:
        cases.append(Case(obj["path"], iface, member, "", [], "no arguments", expect="error"))
    if len(sig) >= 2:
        cases.append(Case(obj["path"], iface, member, sig[:-1], args[:-1], "one short", expect="error"))
    cases.append(Case(obj["path"], iface, member, sig + "i", args + [0], "one extra", expect="error"))
    for i, t in enumerate(sig):
        for swap, value in SWAPS.items():
            if swap != t:
                cases.append(Case(obj["path"], iface, member, sig[:i] + swap + sig[i + 1:],
                                  args[:i] + [value] + args[i + 1:], "argument %d as %s" % (i, swap),
                                  expect="error"))
    return cases


def property_cases(obj, props, listed, full):
    """Get, GetAll and Set on every interface and property, and (for full) Properties with wrong signatures."""
    cases, wrong = [], []
    path = obj["path"]
    for iface, table in props.items():
        on = iface in listed
        gv = GLib.Variant
        cases.append(Case(path, PROPERTIES, "GetAll", "s", [iface], "GetAll", expect="reply" if on else "any",
                          check=all_properties(table) if on else None))
        for prop, (t, access) in table.items():
            if on:
                same = obj["text"] if (iface, prop) == (A + "Text", "CharacterCount") else None
                cases.append(Case(path, PROPERTIES, "Get", "ss", [iface, prop], "Get",
                                  check=property_type(t, same)))
            else:
                cases.append(Case(path, PROPERTIES, "Get", "ss", [iface, prop], "Get unlisted", expect="error"))
            if access == "read":
                cases.append(Case(path, PROPERTIES, "Set", "ssv", [iface, prop, gv("i", 0)], "Set read-only",
                                  expect="error"))
                if t in SAMPLES:
                    cases.append(Case(path, PROPERTIES, "Set", "ssv", [iface, prop, gv(t, SAMPLES[t])],
                                      "Set read-only to its type", expect="error"))
        if full:
            cases.append(Case(path, PROPERTIES, "Get", "ss", [iface, "NoSuchProperty"], "Get unknown property",
                              expect="error"))
    if full:
        for sig, args, tag in (("", [], "no arguments"), ("s", [A + "Accessible"], "one short"),
                               ("sss", [A + "Accessible", "Name", "x"], "one extra"),
                               ("si", [A + "Accessible", 0], "argument 1 as i"),
                               ("is", [0, "Name"], "argument 0 as i"), ("vv", [GLib.Variant("s", A + "Accessible"),
                                                                               GLib.Variant("s", "Name")],
                                                                        "arguments as v")):
            wrong.append(Case(path, PROPERTIES, "Get", sig, args, "Get " + tag, expect="error"))
        for sig, args, tag in (("", [], "no arguments"), ("ss", [A + "Accessible", "x"], "one extra"),
                               ("i", [0], "argument 0 as i")):
            wrong.append(Case(path, PROPERTIES, "GetAll", sig, args, "GetAll " + tag, expect="error"))
        for sig, args, tag in (("ss", [A + "Accessible", "Name"], "one short"), ("", [], "no arguments")):
            wrong.append(Case(path, PROPERTIES, "Set", sig, args, "Set " + tag, expect="error"))
        wrong.append(Case(path, INTROSPECTABLE, "Introspect", "i", [0], "Introspect one extra", expect="error"))
        cases.append(Case(path, PROPERTIES, "GetAll", "s", [UNKNOWN_INTERFACE], "GetAll unknown interface"))
    return cases, wrong


def property_type(t, text=None):
    """The property has its type; the character count, if text is given, is the text's."""
    def check(reply):
        value = reply.get_child_value(0).get_variant()
        if value.get_type_string() != t:
            return "a property of type %s, not %s" % (value.get_type_string(), t)
        if text is not None and value.unpack() != len(text):
            return "%d characters, where the text has %d" % (value.unpack(), len(text))
        return None
    return check


def all_properties(table):
    def check(reply):
        values = reply.get_child_value(0)
        for i in range(values.n_children()):
            entry = values.get_child_value(i)
            prop = entry.get_child_value(0).get_string()
            got = entry.get_child_value(1).get_variant().get_type_string()
            if prop in table and table[prop][0] != got:
                return "property %s of type %s, not %s" % (prop, got, table[prop][0])
        return None
    return check


def mark_switch(target, obj, case):
    """A valid call that selects a page is expected to show it."""
    if case.expect == "error" or case.tag not in ("ordinary",) and not case.tag.startswith("childIndex") \
            and not case.tag.startswith("index"):
        return
    if case.member == "SelectChild" and obj is target.tab_list and 0 <= case.args[0] < len(target.tabs):
        case.switch_to = case.args[0]
    elif case.member == "DoAction" and obj in target.tabs and case.args == [0]:
        case.switch_to = target.tabs.index(obj)


def shown_object(target, obj):
    """Whether obj is the frame, the strip, a tab, or on the shown page."""
    path = obj["path"]
    while path is not None:
        if path == target.panels[target.shown]["path"]:
            return True
        if path in (p["path"] for p in target.panels):
            return False
        path = target.by_path[path]["parent"]
    return obj["role"] != "application"


# --------------------------------------------------------------------------
# the test


class Failure:
    def __init__(self, kind, case, detail, busctl, output=None):
        self.kind, self.case, self.detail, self.busctl, self.output = kind, case, detail, busctl, output

    def __str__(self):
        if self.case is None:
            return "%s: %s" % (self.kind, self.detail)
        return "%s: %s\n    %s\n    reproduce: %s" % (self.kind, self.case, self.detail, self.busctl)


class HostileBus(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.bus = buses.AccessibilityBus(cls.x)
            cls.address = cls.bus._a11y_bus_address()
            cls.connection = Gio.DBusConnection.new_for_address_sync(
                cls.address,
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        connection = cls.__dict__.get("connection")
        if connection is not None:
            connection.close_sync(None)
        bus = cls.__dict__.get("bus")
        if bus is not None:
            bus.close()
        super().tearDownClass()

    def setUp(self):
        self.failures = []
        self.seen_keys = {}
        self.fatal_keys = set()
        self.restarts = 0
        self.switching = False  # a click is switching pages: no call's page is checked
        self.outcomes = {}  # (expected, answered) -> calls
        self.slowest = 0.0
        self.start()

    def tearDown(self):
        self.target.viewer.kill()

    def start(self):
        self.x.park_pointer()
        self.target = Target(self.x, self.address, self.connection, getattr(self, "rest", None))
        self.addCleanup(self.target.viewer.kill)
        if not hasattr(type(self), "references"):
            _, type(self).references = self.target.viewer.page_references()
        self.target.shown = 0
        hz = os.sysconf("SC_CLK_TCK")
        if not hasattr(self, "rest") and self.target.rest[0] > 0.1 * REST_SECONDS * hz:
            self.record("busy", None, "at rest before any call: %.2f s of CPU in %g s" % (self.target.rest[0] / hz,
                                                                                         REST_SECONDS))
        self.rest = self.target.rest

    def record(self, kind, case, detail, output=None):
        key = (kind, *case.key()) if case is not None else (kind,)
        self.seen_keys[key] = self.seen_keys.get(key, 0) + 1
        if self.seen_keys[key] > 1:
            return
        line = case.busctl(self.target.address, self.target.name) if case is not None else "(no one call)"
        self.failures.append(Failure(kind, case, detail, line, output))

    def restart(self):
        """A fresh viewer in place of one that crashed or hangs."""
        self.target.viewer.kill()
        self.restarts += 1
        self.start()

    # -- one call

    def run_case(self, case):
        """Makes the call and checks its answer; False when the viewer had to be started again."""
        t = self.target
        started = time.monotonic()
        try:
            reply = t.call(case.path, case.interface, case.member, case.variant())
            error = None
        except GLib.Error as exc:
            reply, error = None, exc
        return self.judge(case, reply, error, time.monotonic() - started)

    def judge(self, case, reply, error, took):
        """Checks a call's answer; False when the viewer had to be started again."""
        t = self.target
        self.slowest = max(self.slowest, took)
        self.outcomes[(case.expect, error is None)] = self.outcomes.get((case.expect, error is None), 0) + 1
        if error is not None and not Gio.DBusError.is_remote_error(error) or not t.alive():
            return self.after_fault(case, error, took)
        if error is not None and Gio.DBusError.get_remote_error(error) == "org.freedesktop.DBus.Error.NoReply":
            return self.after_fault(case, error, took)
        if case.expect == "error" and error is None:
            self.record("answered, not refused", case, "expected an error, got %s" % (reply.print_(True)[:200],))
        elif case.expect == "reply" and error is not None:
            self.record("refused", case, "expected a reply, got %s" % (error.message,))
        elif error is None and case.check is not None:
            wrong = case.check(reply)
            if wrong:
                self.record("wrong answer", case, wrong)
        self.last_reply = reply.unpack() if error is None else None
        if self.switching:
            pass
        elif case.switch_to is not None:
            self.after_switch(case)
        elif case.member in CHANGING or case.expect == "error" and case.interface != PROPERTIES:
            self.check_page(case)
        return True

    def after_fault(self, case, error, took):
        t = self.target
        timed_out = error is not None and error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT)
        if not timed_out:
            # Gone from the bus: a crashed viewer is still ending, a sanitized one writing its report.
            try:
                t.viewer.proc.wait(APPEAR_TIMEOUT)
            except subprocess.TimeoutExpired:
                pass
        if not t.alive():
            try:
                t.viewer.proc.wait(APPEAR_TIMEOUT)
            except subprocess.TimeoutExpired:
                pass
            log = t.log()
            summary = re.search(r"^SUMMARY: .*$|^.*runtime error: .*$", log, re.M)
            self.record("crash", case, "the viewer exited with code %s (%s)%s"
                        % (t.viewer.proc.returncode, error.message if error else "after the reply",
                           "\n    " + summary.group(0) if summary else ""),
                        output=sanitizer_report(log) or log[-3000:])
        elif t.answers():
            self.record("unanswered", case, "no answer within %g s (%s); the viewer still answers others"
                        % (CALL_LIMIT, error.message))
            self.fatal_keys.add(case.method())
            return True
        else:
            busy, _ = t.activity(0.5)
            self.record("hang", case, "no answer within %g s (%s), nor to any call after it; %d %% CPU"
                        % (CALL_LIMIT, error.message, busy * 100 // (0.5 * os.sysconf("SC_CLK_TCK"))),
                        output=t.log()[-3000:])
        self.fatal_keys.add(case.method())
        self.restart()
        return False

    def check_page(self, case):
        t = self.target
        if not t.shows(t.shown):
            shown = t.shown_pages()
            self.record("page changed", case, "page %d was shown, now %s" % (t.shown + 1,
                                                                           [k + 1 for k in shown] or "none"))
            self.restore()

    def after_switch(self, case):
        t = self.target
        k = case.switch_to
        try:
            harness.poll(lambda: t.shows(k), APPEAR_TIMEOUT, "page %d to show" % (k + 1), interval=0.02)
        except AssertionError:
            self.record("no switch", case, "page %d did not show; shown: %s" % (k + 1, t.shown_pages()))
        if k != 0:
            self.restore()

    def restore(self):
        """Back to page 1, by a click as a user would."""
        t = self.target
        t.viewer.select_tab(0)
        harness.poll(lambda: t.shows(0), APPEAR_TIMEOUT, "page 1 to show again", interval=0.02)
        t.shown = 0

    def check_screen(self, where):
        """The page on the screen is the one shown before."""
        t = self.target
        image = t.viewer.steady_page()
        if not harness.same_image(image, self.references[t.shown]):
            path = harness.save(image, "hostile", "page-after-%d.png" % len(self.failures))
            self.record("page changed on the screen", None, "after the calls on %s the page is not page %d (see %s)"
                        % (where, t.shown + 1, path))

    def check_rest(self, what):
        """The viewer is as idle as it was at start."""
        t = self.target
        t.answers()
        self.x.ping(t.viewer.win)
        ticks, switches = t.activity()
        base_ticks, base_switches = self.rest
        hz = os.sysconf("SC_CLK_TCK")
        if ticks > base_ticks + 0.1 * REST_SECONDS * hz or switches > 2 * base_switches + 50:
            self.record("busy", None, "%s: %.2f s of CPU and %d context switches in %g s at rest, against %.2f s "
                        "and %d at start" % (what, ticks / hz, switches, REST_SECONDS, base_ticks / hz,
                                             base_switches, ))

    def check_close(self):
        """Closed as a window manager closes it, the viewer ends cleanly, with no sanitizer report."""
        t = self.target
        t.viewer.close_via_net_close_window()
        code = t.viewer.wait_exit()
        report = sanitizer_report(t.log())
        if code != 0 or report:
            self.record("unclean exit", None, "exit code %s" % code, output=report or t.log()[-3000:])

    def report(self):
        if not self.failures:
            return
        order = ["crash", "hang", "unanswered", "unclean exit", "busy", "page changed", "page changed on the screen",
                 "tree changed", "no switch", "wrong answer", "answered, not refused", "refused", "gave up"]
        failures = sorted(self.failures, key=lambda f: order.index(f.kind) if f.kind in order else len(order))
        first = failures[0]
        lines = ["%d kinds of failure, %d failing calls; the first, of the gravest kind (%s):"
                 % (len(self.failures), sum(self.seen_keys.values()), first.kind), "    " + first.busctl, ""]
        listed, rest = [], []
        for f in failures:
            most = MAX_LISTED_KIND * (3 if f.kind in ("crash", "hang", "unanswered") else 1)
            (listed if sum(1 for g in listed if g.kind == f.kind) < most else rest).append(f)
        lines += [str(f) for f in listed]
        if rest:
            lines.append("... and %d more kinds: %s" % (len(rest), ", ".join(
                "%d %s" % (sum(1 for f in rest if f.kind == k), k) for k in order if any(f.kind == k for f in rest))))
        for f in failures:
            if f.output:
                lines += ["", "---- the viewer's output after %s ----" % (f.case or f.kind), f.output]
                break
        self.fail("\n".join(lines))

    # -- the tests

    def test_table_of_calls(self):
        t = self.target
        methods, props = introspected(t.objects)
        outs = out_signatures(t.objects)
        full = self.representatives()
        groups = generate(t, methods, props, outs, full)
        total = sum(len(c) for _, c in groups)
        phases = {}
        for where, cases in groups:
            phase = where.rsplit("(", 1)[1].rstrip(")")
            phases[phase] = phases.get(phase, 0) + len(cases)
        print("\nthe table: %d objects and %d made-up paths (%d of them with every argument and signature varied) x "
              "%d interfaces (%d methods, %d properties); calls: %s"
              % (len(t.objects), len({c.path for _, g in groups for c in g}) - len(t.objects), len(full),
                 len(methods), sum(len(m) for m in methods.values()), sum(len(p) for p in props.values()),
                 ", ".join("%d %s" % (n, k) for k, n in phases.items())), file=sys.stderr)
        started = time.monotonic()
        done = 0
        for where, cases in groups:
            for case in cases:
                if case.method() in self.fatal_keys:
                    continue
                if self.restarts > MAX_RESTARTS:
                    break
                done += 1
                self.run_case(case)
            if self.restarts > MAX_RESTARTS:
                self.record("gave up", None, "stopped after %d fresh viewers" % MAX_RESTARTS)
                break
            self.check_screen(where)
        self.check_geometry()
        self.check_actions()
        self.check_tree()
        print("\n%d calls of %d in the table in %.1f s, %d fresh viewers" % (done, total, time.monotonic() - started,
                                                                           self.restarts), file=sys.stderr)
        self.print_outcomes()
        self.check_rest("after the table")
        self.check_close()
        self.report()

    def test_calls_during_page_switches(self):
        """Calls on the strip, the tabs and every page's objects while a click switches pages: every call answered
        as at rest, and the page clicked shown."""
        t = self.target
        methods, props = introspected(t.objects)
        outs = out_signatures(t.objects)
        groups = generate(t, methods, props, outs, set())
        burst = []
        wanted = {t.tab_list["path"], *(o["path"] for o in t.tabs), *(o["path"] for o in t.panels)}
        wanted |= {next(o["path"] for o in t.objects if o["parent"] == p["path"]) for p in t.panels}
        for where, cases in groups:
            picked = [c for c in cases if c.path in wanted and c.member not in CHANGING and c.switch_to is None]
            burst += picked[:40]
        calls = 0
        # One call after another, and the last two switches under all the calls sent at once.
        flooded = (0, 2)
        for k in (1, 3, 0, 2):
            x, y = t.viewer.to_screen(*harness.tab_centre(k))
            self.switching = True
            click = subprocess.Popen(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.x.env,
                                     stdout=subprocess.DEVNULL)
            if k in flooded:
                calls += self.flood(burst)
            else:
                for case in burst:
                    calls += 1
                    if not self.run_case(case):
                        break
            click.wait(harness.REPLY_TIMEOUT)
            self.switching = False
            self.x.park_pointer()
            if not t.alive() or t is not self.target:
                t = self.target
                continue
            try:
                harness.poll(lambda: t.shows(k), APPEAR_TIMEOUT, "page %d to show" % (k + 1), interval=0.02)
                t.shown = k
            except AssertionError:
                self.record("no switch", None, "a click on tab %d during the calls: page %d shows, %s"
                            % (k + 1, k + 1, t.shown_pages()))
                continue
            self.check_screen("tab %d clicked during %d calls" % (k + 1, len(burst)))
        print("\n%d calls during page switches" % calls, file=sys.stderr)
        self.print_outcomes()
        self.check_rest("after the page switches")
        self.check_close()
        self.report()

    def flood(self, cases):
        """Sends every call at once, then checks each answer in turn, up to the first fault; returns how many."""
        t = self.target
        sent = [c for c in cases if c.interface is not None]
        results = {}
        started = time.monotonic()

        def done(connection, result, i):
            try:
                results[i] = (connection.call_finish(result), None, time.monotonic() - started)
            except GLib.Error as exc:
                results[i] = (None, exc, time.monotonic() - started)
        for i, c in enumerate(sent):
            t.connection.call(t.name, c.path, c.interface, c.member, c.variant(), None, Gio.DBusCallFlags.NO_AUTO_START,
                              int(CALL_LIMIT * 1000), None, done, i)
        context = GLib.MainContext.default()
        while len(results) < len(sent):  # each call ends by its answer or its time limit
            context.iteration(True)
        for i, c in enumerate(sent):
            if not self.judge(c, *results[i]):
                break
        return len(sent)

    def test_x11_drops_and_selection_requests(self):
        """Drag-and-drop messages and selection requests from another X client, well formed and not: the viewer
        stays, answers at once, shows the page it showed and rests."""
        from Xlib import X
        from Xlib.protocol import event as xevent
        t, x = self.target, self.x
        win = t.viewer.win
        source = x.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        atom = x.atom
        cx, cy = t.viewer.to_screen(265, 400)
        messages = []
        for version in (5, 3, 0, 255):
            messages += [("XdndEnter", [source.id, version << 24, atom("text/uri-list"), atom("UTF8_STRING"), 0]),
                         ("XdndPosition", [source.id, 0, (cx << 16) | cy, X.CurrentTime, atom("XdndActionCopy")]),
                         ("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0]),
                         ("XdndLeave", [source.id, 0, 0, 0, 0])]
        bogus = 0x7FFFFFF0  # no window
        messages += [("XdndDrop", [0, 0, 0, 0, 0]), ("XdndPosition", [bogus, 0, 0xFFFFFFFF, 0, 0]),
                     ("XdndEnter", [bogus, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF]),
                     ("XdndPosition", [bogus, 0, (cx << 16) | cy, 0, atom("XdndActionMove")]),
                     ("XdndDrop", [bogus, 0, 0, 0, 0]), ("XdndLeave", [0, 0, 0, 0, 0])]
        for name, data in messages:
            win.send_event(xevent.ClientMessage(window=win, client_type=atom(name), data=(32, data)), event_mask=0)
        for selection in ("PRIMARY", "CLIPBOARD", "XdndSelection", "ZH_NO_SUCH_SELECTION"):
            for target in ("TARGETS", "UTF8_STRING", "MULTIPLE", "ZH_NO_SUCH_TARGET"):
                for requestor, prop in ((source.id, atom("ZH_PROPERTY")), (bogus, 0)):
                    win.send_event(xevent.SelectionRequest(time=X.CurrentTime, owner=win, requestor=requestor,
                                                           selection=atom(selection), target=atom(target),
                                                           property=prop), event_mask=0)
        x.d.sync()
        what = Case(ROOT_PATH, A + "Accessible", "GetRole", "", [], "after the X messages")
        if not t.alive():
            self.record("crash", what, "the viewer exited with code %s after %d drag-and-drop messages and 32 "
                        "selection requests" % (t.viewer.proc.wait(), len(messages)), output=t.log()[-3000:])
        else:
            self.run_case(what)
            self.check_page(what)
            self.check_screen("the drag-and-drop messages and selection requests")
            self.check_rest("after the X messages")
            self.check_close()
        source.destroy()
        self.report()

    def print_outcomes(self):
        hz = os.sysconf("SC_CLK_TCK")
        print("answered / refused: %s; slowest answer %.3f s; at rest over %g s: %.2f s CPU, %d context switches"
              % (", ".join("expected %s %d / %d" % (e, self.outcomes.get((e, True), 0),
                                                     self.outcomes.get((e, False), 0))
                           for e in ("reply", "any", "error")), self.slowest, REST_SECONDS,
                 self.rest[0] / hz, self.rest[1]), file=sys.stderr)

    def representatives(self):
        """One object of each kind on the shown page and one on a hidden page, plus the frame, strip and root."""
        t = self.target
        chosen, kinds = set(), set()
        for obj in t.objects:
            kind = (obj["role"], shown_object(t, obj))
            if kind not in kinds:
                kinds.add(kind)
                chosen.add(obj["path"])
        return chosen

    def ask(self, path, interface, member, signature="", args=(), tag="ordinary"):
        """A valid call made as a case is: its faults recorded. Its unpacked reply, or None."""
        case = Case(path, interface, member, signature, args, tag)
        self.last_reply = None
        self.run_case(case)
        return self.last_reply

    def check_geometry(self):
        """Every coordinate type means the same in every call: 0 the screen, 1 the window, 2 the parent. At ratio 1,
        as this session's screen has."""
        t = self.target
        C = A + "Component"
        frame = self.ask(t.frame["path"], C, "GetExtents", "u", [0])
        if frame is None:
            return
        frame = frame[0]
        for obj in t.objects:
            if C not in obj["interfaces"] or not shown_object(t, obj):
                continue
            e = [self.ask(obj["path"], C, "GetExtents", "u", [c]) for c in range(3)]
            pos = [self.ask(obj["path"], C, "GetPosition", "u", [c]) for c in range(3)]
            size = self.ask(obj["path"], C, "GetSize")
            if None in e or None in pos or size is None or t is not self.target:
                return
            e = [tuple(r[0]) for r in e]
            want = (e[0][0] - frame[0], e[0][1] - frame[1], e[0][2], e[0][3])
            if e[1] != want:
                self.record("wrong answer", Case(obj["path"], C, "GetExtents", "u", [1], "window coordinates"),
                            "%s in the window, where on the screen it is %s and the window at %s: want %s"
                            % (e[1], e[0], tuple(frame[:2]), want))
            parent = t.by_path.get(obj["parent"])
            if parent and C in parent["interfaces"]:
                p = self.ask(parent["path"], C, "GetExtents", "u", [0])
                if p is None:
                    return
                p = p[0]
                want = (e[0][0] - p[0], e[0][1] - p[1], e[0][2], e[0][3])
                if e[2] != want:
                    self.record("wrong answer", Case(obj["path"], C, "GetExtents", "u", [2], "parent coordinates"),
                                "%s about its parent, where on the screen it is %s and its parent at %s: want %s"
                                % (e[2], e[0], tuple(p[:2]), want))
            for c in range(3):
                if tuple(pos[c]) != e[c][:2]:
                    self.record("wrong answer", Case(obj["path"], C, "GetPosition", "u", [c], "as GetExtents"),
                                "at %s, where GetExtents says %s" % (tuple(pos[c]), e[c][:2]))
            if tuple(size) != e[0][2:]:
                self.record("wrong answer", Case(obj["path"], C, "GetSize", "", [], "as GetExtents"),
                            "%s, where GetExtents says %s" % (tuple(size), e[0][2:]))
            if A + "Text" in obj["interfaces"] and obj["text"]:
                r = [self.ask(obj["path"], A + "Text", "GetCharacterExtents", "iu", [0, c]) for c in (0, 1)]
                if None in r:
                    return
                want = (r[0][0] - frame[0], r[0][1] - frame[1], r[0][2], r[0][3])
                if tuple(r[1]) != want:
                    self.record("wrong answer", Case(obj["path"], A + "Text", "GetCharacterExtents", "iu", [0, 1],
                                                     "window coordinates"),
                                "%s in the window, where on the screen it is %s: want %s" % (tuple(r[1]), tuple(r[0]),
                                                                                              want))
        # A point finds the same object by the screen's and by the window's coordinates.
        for k, tab in enumerate(t.tabs):
            cx, cy = harness.tab_centre(k)
            sx, sy = t.viewer.to_screen(cx, cy)
            wx, wy = sx - frame[0], sy - frame[1]
            found = [self.ask(t.frame["path"], C, "GetAccessibleAtPoint", "iiu", args)
                     for args in ([sx, sy, 0], [wx, wy, 1])]
            if None in found:
                return
            paths = [f[0][1] for f in found]
            if paths != [tab["path"]] * 2:
                self.record("wrong answer", Case(t.frame["path"], C, "GetAccessibleAtPoint", "iiu", [wx, wy, 1],
                                                 "window coordinates"),
                            "tab %d's centre finds %s by the screen's coordinates and %s by the window's"
                            % (k + 1, paths[0], paths[1]))

    def check_tree(self):
        """The tree reads as it did before the calls: the same objects, roles, interfaces and texts."""
        t = self.target
        try:
            after = t._walk() or []
        except GLib.Error as exc:
            self.record("refused", None, "the tree could not be read again after the table: %s" % exc.message)
            return
        for was, now in zip(t.objects, after):
            facts = ("path", "role", "interfaces", "text")
            if any(was.get(f) != now.get(f) for f in facts):
                self.record("tree changed", None, "%s was %s, now %s" % (
                    was["path"], {f: was.get(f) for f in facts[1:]}, {f: now.get(f) for f in facts[1:]}))
                return
        if len(after) != len(t.objects):
            self.record("tree changed", None, "%d objects, where there were %d" % (len(after), len(t.objects)))

    def check_actions(self):
        """The actions GetActions lists are the ones GetName names."""
        t = self.target
        for obj in t.tabs:
            actions = self.ask(obj["path"], A + "Action", "GetActions")
            for i, (name, _, _) in enumerate(actions[0] if actions else []):
                got = self.ask(obj["path"], A + "Action", "GetName", "i", [i])
                if got is not None and got[0] != name:
                    self.record("wrong answer", Case(obj["path"], A + "Action", "GetActions", "", [], "ordinary"),
                                "action %d is %r here and %r to GetName" % (i, name, got[0]))


def main():
    missing = buses.missing()
    if _GI_ERROR is not None:
        missing.append("python modules (%s)" % _GI_ERROR)
    harness.stand_aside(missing)
    harness.main()


if __name__ == "__main__":
    main()
