# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Calls that once crashed, hung or misled the viewer, sent to the real viewer over the accessibility bus.

Run as `/usr/bin/python3 test_atspi_guard.py <viewer-binary> <page-tables tool> [unittest args]`.
Each call goes out as it is, with its own signature, and must come back within its time with the answer or the
D-Bus error the table gives; afterwards the viewer still runs and shows what it showed before.
Exits 77 (CTest's skip code) where test_atspi.py does.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import test_atspi  # noqa: E402
from test_atspi import harness  # noqa: E402

if test_atspi._GI_ERROR is None:
    from gi.repository import Gio, GLib

ROOT = "/org/a11y/atspi/accessible/root"
CALL_TIMEOUT_MS = 5000  # a call that takes longer is one the viewer is stuck in

INVALID_ARGS = "org.freedesktop.DBus.Error.InvalidArgs"
UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod"
UNKNOWN_INTERFACE = "org.freedesktop.DBus.Error.UnknownInterface"
UNKNOWN_OBJECT = "org.freedesktop.DBus.Error.UnknownObject"
READ_ONLY = "org.freedesktop.DBus.Error.PropertyReadOnly"

A = "org.a11y.atspi."
PROPS = "org.freedesktop.DBus.Properties"
I32_MIN, I32_MAX = -2 ** 31, 2 ** 31 - 1


class Guard(test_atspi.AccessibilitySession):
    takes_pressed_looks = False

    def setUp(self):
        self.viewer = self.launch()
        harness.poll(lambda: test_atspi.ScreenReaderView._find_application(self), harness.APPEAR_TIMEOUT,
                     "the viewer's window on the accessibility bus", interval=0.2)
        self.a11y = Gio.DBusConnection.new_for_address_sync(
            self.bus._a11y_bus_address(),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.addCleanup(self.a11y.close_sync, None)
        self.name = self.viewers_name()
        self.objects = self.walk()

    def viewers_name(self):
        def bus(member, signature=None, args=()):
            body = GLib.Variant("(%s)" % signature, tuple(args)) if signature else None
            return self.a11y.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       member, body, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        for name in bus("ListNames"):
            if name.startswith(":") and bus("GetConnectionUnixProcessID", "s", (name,)) == self.viewer.pid:
                return name
        self.fail("the viewer has no connection to the accessibility bus")

    def call(self, path, interface, member, signature=None, args=(), timeout=CALL_TIMEOUT_MS):
        """The reply's values, or the error's D-Bus name."""
        message = Gio.DBusMessage.new_method_call(self.name, path, interface or None, member)
        if signature:
            message.set_body(GLib.Variant("(%s)" % signature, tuple(args)))
        try:
            reply, _ = self.a11y.send_message_with_reply_sync(message, Gio.DBusSendMessageFlags.NONE, timeout, None)
        except GLib.Error as e:  # no reply in time, or the connection lost
            self.fail("%s %s.%s(%s %s): %s" % (path, interface, member, signature, args, e.message))
        if reply.get_message_type() == Gio.DBusMessageType.ERROR:
            # The bus answers for a viewer that went away.
            self.assertNotEqual(reply.get_error_name(), "org.freedesktop.DBus.Error.NoReply",
                                "%s %s.%s(%s %s): no reply; the viewer's exit status: %s"
                                % (path, interface, member, signature, args, self.viewer.proc.poll()))
            return reply.get_error_name()
        body = reply.get_body()
        return () if body is None else body.unpack()

    def walk(self):
        """Every object from the application down: path -> (role, name, interfaces)."""
        found, todo = {}, [ROOT]
        while todo:
            path = todo.pop(0)
            interfaces = self.call(path, A + "Accessible", "GetInterfaces")[0]
            name = self.call(path, PROPS, "Get", "ss", (A + "Accessible", "Name"))[0]
            found[path] = (self.call(path, A + "Accessible", "GetRole")[0], name, interfaces)
            todo.extend(p for _, p in self.call(path, A + "Accessible", "GetChildren")[0])
        return found

    def first(self, predicate):
        for path, (role, name, interfaces) in self.objects.items():
            if predicate(role, name, interfaces):
                return path
        self.fail("no such object among %s" % list(self.objects.values()))

    def role(self, atspi_role):
        return self.first(lambda role, name, interfaces: role == int(atspi_role))

    def texts(self):
        return [p for p, (_, _, interfaces) in self.objects.items() if A + "Text" in interfaces]

    def test_each_call_gets_its_answer_or_its_error(self):
        before = self.viewer.client_image()
        Role = test_atspi.Atspi.Role
        frame, tabs, tab = self.role(Role.FRAME), self.role(Role.PAGE_TAB_LIST), self.role(Role.PAGE_TAB)
        text = self.first(lambda role, name, interfaces: A + "Text" in interfaces and "م" in name)
        arabic = self.objects[text][1]
        frame_box = self.call(frame, A + "Component", "GetExtents", "u", (0,))[0]
        tab_box = self.call(tab, A + "Component", "GetExtents", "u", (0,))[0]
        tabs_box = self.call(tabs, A + "Component", "GetExtents", "u", (0,))[0]
        first = self.call(text, A + "Text", "GetCharacterExtents", "iu", (0, 0))
        line_y = first[1] + first[3] // 2

        def error(name):
            return lambda reply: reply == name

        # object, interface, member, signature, arguments, what the answer must be
        cases = [
            (tab, PROPS, "GetAll", "s", (A + "Action",), lambda r: r[0].get("NActions") == 1),
            (text, PROPS, "GetAll", "s", (A + "Accessible",),
             lambda r: r[0]["Name"] == arabic and r[0]["Locale"] == "ar" and isinstance(r[0]["ChildCount"], int)
             and r[0]["Parent"][1].startswith("/org/a11y/atspi/accessible/")),
            (text, PROPS, "GetAll", "s", (A + "Text",), lambda r: r[0]["CharacterCount"] == len(arabic)),
            (ROOT, PROPS, "GetAll", "s", (A + "Component",), error(UNKNOWN_INTERFACE)),
            (ROOT, PROPS, "GetAll", "s", (A + "Application",), lambda r: r[0]["ToolkitName"] == "Qt"),
            (tab, PROPS, "Get", "s", (A + "Accessible",), error(INVALID_ARGS)),
            (tab, PROPS, "Get", "ss", (A + "Accessible", "Nothing"), error(INVALID_ARGS)),
            (tab, PROPS, "Set", "ssv", (A + "Accessible", "Name", GLib.Variant("s", "x")), error(READ_ONLY)),
            (ROOT, PROPS, "Set", "ssv", (A + "Application", "Id", GLib.Variant("s", "x")), error(READ_ONLY)),
            (ROOT, PROPS, "Set", "ssv", (A + "Application", "Id", GLib.Variant("i", 77)), lambda r: r == ()),
            (ROOT, PROPS, "Get", "ss", (A + "Application", "Id"), lambda r: r == (77,)),
            (text, A + "Text", "GetText", None, (), error(INVALID_ARGS)),
            (tab, A + "Component", "GetExtents", None, (), error(INVALID_ARGS)),
            (tab, A + "Action", "DoAction", None, (), error(INVALID_ARGS)),
            (frame, A + "Accessible", "GetChildAtIndex", None, (), error(INVALID_ARGS)),
            (frame, A + "Accessible", "GetChildAtIndex", "i", (I32_MIN,), error(INVALID_ARGS)),
            (tab, A + "Component", "Contains", "ii", (1, 1), error(INVALID_ARGS)),
            (text, A + "Text", "GetRangeExtents", "ii", (0, 1), error(INVALID_ARGS)),
            (frame, A + "Component", "GetAccessibleAtPoint", "x", (1,), error(INVALID_ARGS)),
            (text, A + "Text", "GetTextAtOffset", "d", (1.0,), error(INVALID_ARGS)),
            (text, A + "Text", "GetTextAtOffset", "iu", (0, 7), error(INVALID_ARGS)),
            (text, A + "Text", "GetStringAtOffset", "iu", (0, 5), error(INVALID_ARGS)),
            (text, A + "Text", "GetText", "ii", (5, 2), lambda r: r == ("",)),
            (text, A + "Text", "GetCharacterAtOffset", "i", (arabic.index("م"),), lambda r: r == (1605,)),
            (text, A + "Text", "GetCharacterAtOffset", "i", (I32_MAX,), lambda r: r == (0,)),
            (text, A + "Text", "GetOffsetAtPoint", "iiu", (I32_MIN, I32_MIN, 0), lambda r: r == (-1,)),
            # Across from the first line, as far as a point goes.
            (text, A + "Text", "GetOffsetAtPoint", "iiu", (I32_MIN, line_y, 0), lambda r: r == (-1,)),
            (text, A + "Text", "GetOffsetAtPoint", "iiu", (I32_MAX, line_y, 1), lambda r: r == (-1,)),
            (frame, A + "Component", "GetAccessibleAtPoint", "iiu", (I32_MIN, line_y, 0),
             lambda r: r[0][1] == "/org/a11y/atspi/null"),
            (frame, A + "Component", "Contains", "iiu", (I32_MAX, I32_MAX, 2), lambda r: r == (False,)),
            (text, A + "Text", "GetBoundedRanges", "iiiiuuu", (0, 0, I32_MAX, I32_MAX, 0, 0, 0),
             lambda r: "".join(t for _, _, t, _ in r[0]) == arabic.replace("\n", "")
             and all(arabic[start:end] == t for start, end, t, _ in r[0])),
            (text, A + "EditableText", "InsertText", "isi", (0, "x", 1), error(UNKNOWN_INTERFACE)),
            (text, A + "EditableText", "SetTextContents", "s", ("x",), error(UNKNOWN_INTERFACE)),
            (text, A + "EditableText", "DeleteText", "ii", (0, 1), error(UNKNOWN_INTERFACE)),
            (frame, A + "Component", "GetExtents", "u", (1,), lambda r: r[0] == (0, 0, frame_box[2], frame_box[3])),
            (tab, A + "Component", "GetExtents", "u", (2,),
             lambda r: r[0] == (tab_box[0] - tabs_box[0], tab_box[1] - tabs_box[1], tab_box[2], tab_box[3])),
            (tab, A + "Component", "GetExtents", "u", (99,), error(INVALID_ARGS)),
            (tab, A + "Component", "Contains", "iiu", (tab_box[0] + 1, tab_box[1] + 1, 99), error(INVALID_ARGS)),
            (tab, A + "Action", "GetActions", None, (), lambda r: [a[0] for a in r[0]] == ["press"]),
            (tab, A + "Action", "GetName", "i", (0,), lambda r: r == ("press",)),
            (tab, A + "Action", "GetName", "i", (1,), error(INVALID_ARGS)),
            (tabs, A + "Selection", "SelectChild", "d", (3.0,), error(INVALID_ARGS)),
            (tabs, A + "Selection", "SelectChild", "x", (3,), error(INVALID_ARGS)),
            (tabs, A + "Selection", "SelectChild", "b", (True,), error(INVALID_ARGS)),
            (tab, A + "Nothing", "Get", None, (), error(UNKNOWN_INTERFACE)),
            (tab, A + "Accessible", "Nothing", None, (), error(UNKNOWN_METHOD)),
            (tab, "", "GetRole", None, (), error(UNKNOWN_METHOD)),
            (ROOT + "x", A + "Accessible", "GetRole", None, (), error(UNKNOWN_OBJECT)),
            ("/org/a11y/atspi/accessible/4294967295", PROPS, "GetAll", "s", (A + "Accessible",),
             error(UNKNOWN_OBJECT)),
        ]
        # A screen reader reading by word or sentence to the end of each block, and past it.
        for path in self.texts():
            length = len(self.objects[path][1])
            for offset in (-1, 0, length, length + 1, I32_MIN, I32_MAX):
                for boundary in range(7):
                    for member in ("GetTextAtOffset", "GetTextBeforeOffset", "GetTextAfterOffset"):
                        cases.append((path, A + "Text", member, "iu", (offset, boundary), lambda r: len(r) == 3))
                for granularity in range(5):
                    cases.append((path, A + "Text", "GetStringAtOffset", "iu", (offset, granularity),
                                  lambda r: len(r) == 3))
        for path, interface, member, signature, args, good in cases:
            reply = self.call(path, interface, member, signature, args)
            self.assertTrue(good(reply), "%s %s.%s(%s %s) answered %r" % (
                path, interface, member, signature, args, reply))
        self.assertIsNone(self.viewer.proc.poll(), self.viewer.log())
        # The first page still shows, as it did.
        self.assertSameImage(self.viewer.client_image(), before, "the window after the calls", "guard", "after")


def main():
    harness.stand_aside(test_atspi.missing_requirements())
    if len(sys.argv) < 3:
        sys.exit("usage: test_atspi_guard.py <viewer> <page-tables tool> [unittest args]")
    sys.argv.pop(2)
    harness.main()


if __name__ == "__main__":
    main()
