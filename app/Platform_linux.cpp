// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Linux desktops: X11 directly or through Xwayland, native Wayland only without an X display.

#include "Platform.h"
#include "WindowFit.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dbus/dbus.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded desktop's bus daemon, short enough that nobody waits for a window.
constexpr auto kBusAnswerLimit = 250ms;

// An address libdbus refuses at once, so that Qt's bridge gives up without waiting.
constexpr char kNoBus[] = "unix:path=/dev/null";

// Long enough for a loaded window manager to tell its frame, short enough that nobody waits for a window.
constexpr auto kFrameAnswerLimit = 250ms;

// Qt always grants resizing in the Motif hints; the window is fixed in size, so it asks to be moved and closed only.
enum : uint32_t { FlagFunctions = 1, FlagDecorations = 2 };
enum : uint32_t { FuncMove = 4, FuncClose = 32 };
enum : uint32_t { DecorBorder = 2, DecorTitle = 8 };
constexpr uint32_t kMotifHints[5]
    = {FlagFunctions | FlagDecorations, FuncMove | FuncClose, DecorBorder | DecorTitle, 0, 0};

// Where the window goes once it exists, when fitWindow moved it from the design's place.
std::optional<QPoint> fittedPlace;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* answer)
{
    return Reply<T>(answer, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto answer = reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(strlen(name)), name), nullptr));
    return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's 32-bit values, or its bytes for format 8.
template <typename T> std::vector<T> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    const auto answer = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr));
    if (!answer || answer->format != 8 * sizeof(T))
        return {};
    const auto* values = static_cast<const T*>(xcb_get_property_value(answer.get()));
    return std::vector<T>(values, values + xcb_get_property_value_length(answer.get()) / sizeof(T));
}

// Xft.dpi from the resources on the root, as Qt reads it for every screen; 96 where unset.
int xftDpi(xcb_connection_t* connection, xcb_window_t root)
{
    const std::vector<char> resources = property<char>(connection, root, XCB_ATOM_RESOURCE_MANAGER);
    for (const QByteArray& line : QByteArray(resources.data(), qsizetype(resources.size())).split('\n')) {
        if (line.startsWith("Xft.dpi:")) {
            bool ok = false;
            const int dpi = line.mid(8).trimmed().toInt(&ok);
            if (ok && dpi > 0)
                return dpi;
        }
    }
    return 96;
}

// The work area of the current desktop, as the window manager publishes it; the whole root without one.
QRect workArea(xcb_connection_t* connection, const xcb_screen_t* screen)
{
    const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    const auto desktops = property<uint32_t>(connection, screen->root, atom(connection, "_NET_WORKAREA"));
    const auto current = property<uint32_t>(connection, screen->root, atom(connection, "_NET_CURRENT_DESKTOP"));
    const std::size_t at = 4 * (current.empty() ? 0 : current.front());
    if (desktops.size() < at + 4)
        return whole;
    return QRect(int(desktops[at]), int(desktops[at + 1]), int(desktops[at + 2]), int(desktops[at + 3])) & whole;
}

// The frame the window manager will draw around a window that asks for what ours asks, told through
// _NET_REQUEST_FRAME_EXTENTS for a window that is never shown. None where the manager does not say.
QMargins frameExtents(xcb_connection_t* connection, const xcb_screen_t* screen)
{
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    const auto supported = property<uint32_t>(connection, screen->root, atom(connection, "_NET_SUPPORTED"));
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return {};

    const xcb_window_t probe = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, probe, motif, motif, 32, 5, kMotifHints);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = request;
    xcb_send_event(connection, false, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kFrameAnswerLimit;
    bool told = false;
    while (!told && !xcb_connection_has_error(connection)) {
        while (auto event = reply(xcb_poll_for_event(connection))) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == probe
                && change->atom == extents)
                told = true;
        }
        const auto now = Clock::now();
        if (told || now >= deadline)
            break;
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&wait, 1, int(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
    }
    const auto sides = told ? property<uint32_t>(connection, probe, extents) : std::vector<uint32_t>();
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    if (sides.size() != 4)
        return {};
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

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

void fitWindow(QPoint place, QSize client)
{
    // Under X11 only, where the window keeps the place it asks for; a user's own Qt scaling stands.
    if (!isSet("DISPLAY") || !qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")).startsWith(u"xcb"))
        return;
    for (const char* setting : WindowFit::kUserScaleSettings) {
        if (isSet(setting))
            return;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Xft.dpi holds for every screen of the display alike, so Qt's global factor sets the one density on all of
    // them: a window moved to another monitor keeps the density it opened with.
    const qreal native = xftDpi(connection, screen->root) / 96.0;
    if (!qFuzzyCompare(native, 1)) {
        const WindowFit::Monitor monitor{
            native, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels), workArea(connection, screen)};
        const WindowFit::Fit fit = WindowFit::fit(monitor, {place, client, frameExtents(connection, screen)});
        if (!qFuzzyCompare(fit.ratio, native))
            qputenv("QT_SCALE_FACTOR", WindowFit::globalFactor(fit.ratio, native));
        if (fit.place != place)
            fittedPlace = fit.place;
    }
    xcb_disconnect(connection);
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
    // Only on X11 itself: other platforms (Wayland, offscreen) may answer the interface without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (fittedPlace)
        window.move(*fittedPlace);
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), motif, motif, 32, 5, kMotifHints);
    xcb_flush(connection);
}

} // namespace Platform
