// Linux desktops: X11 directly or through Xwayland, native Wayland only without an X display.

#include "Platform.h"

#include <QGuiApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <dbus/dbus.h>
#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded desktop's bus daemon, short enough that nobody waits for a window.
constexpr auto kBusAnswerLimit = 250ms;

// An address libdbus refuses at once, so that Qt's bridge gives up without waiting.
constexpr char kNoBus[] = "unix:path=/dev/null";

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether the session bus takes a connection but leaves a Hello unanswered past the limit. Qt's accessibility
// bridge asks it with no limit of its own, on the GUI thread, while the window is being built; a bus that
// refuses, or hangs up, costs Qt nothing. libdbus's blocking calls wait without a limit while authenticating,
// so the connection is driven here one bounded step at a time.
bool sessionBusIsSilent(const char* address)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kBusAnswerLimit;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address, &error);
    dbus_error_free(&error);
    if (!connection)
        return false;
    dbus_connection_set_exit_on_disconnect(connection, false);

    bool silent = false;
    DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
    DBusPendingCall* pending = nullptr;
    if (hello && dbus_connection_send_with_reply(connection, hello, &pending, DBUS_TIMEOUT_INFINITE) && pending) {
        // The reply completes the call when it is dispatched.
        while (!dbus_pending_call_get_completed(pending) && dbus_connection_get_is_connected(connection)) {
            const auto now = Clock::now();
            if (now >= deadline) {
                silent = true;
                break;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            dbus_connection_read_write_dispatch(connection, int(left.count()));
        }
        dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
    }
    if (hello)
        dbus_message_unref(hello);
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return silent;
}

} // namespace

namespace Platform {

void prepare()
{
    // An X display keeps the window where it was laid out; under native Wayland a window cannot place
    // itself. Wayland remains the fallback, and an explicit choice of the user's stands.
    if (isSet("DISPLAY") && !isSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);

    // Without a runtime folder Qt makes one in the temporary folder; pointing that where no folder can be
    // made keeps the disk untouched (nothing here needs the folder).
    if (!isSet("XDG_RUNTIME_DIR"))
        setenv("TMPDIR", "/dev/null", 1);

    // A bus that accepts but never answers would hold the window back for good.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        if (sessionBusIsSilent(address))
            setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    }
}

QString windowSystemUnavailable()
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return QStringLiteral("cannot open display %1").arg(QString::fromLocal8Bit(display));
    return QStringLiteral("cannot open a display: DISPLAY is not set");
}

void decorate(QWidget& window)
{
    // Qt always grants resizing in the Motif hints; the window is fixed in size, so it asks to be moved and
    // closed only.
    // Only on X11 itself: other platforms (Wayland, offscreen) may answer the interface without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    enum : uint32_t { FlagFunctions = 1, FlagDecorations = 2 };
    enum : uint32_t { FuncMove = 4, FuncClose = 32 };
    enum : uint32_t { DecorBorder = 2, DecorTitle = 8 };
    const uint32_t hints[5] = {FlagFunctions | FlagDecorations, FuncMove | FuncClose, DecorBorder | DecorTitle, 0, 0};
    xcb_connection_t* connection = x11->connection();
    const auto name = QByteArrayLiteral("_MOTIF_WM_HINTS");
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, name.size(), name.data()), nullptr);
    if (!atom)
        return;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom, atom->atom, 32, 5, hints);
    xcb_flush(connection);
    std::free(atom);
}

} // namespace Platform
