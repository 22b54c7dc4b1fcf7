// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Linux desktops: X11 directly or through Xwayland, native Wayland only without an X display.

#include "Platform.h"
#include "WindowFit.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtCore/private/qobject_p.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dbus/dbus.h>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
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

using Clock = std::chrono::steady_clock;

struct MessageUnref
{
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A private connection to a bus, driven one bounded step at a time up to one deadline: libdbus's blocking calls
// wait without a limit while authenticating.
class BoundedBus
{
public:
    BoundedBus(const char* address, Clock::time_point deadline)
        : m_deadline(deadline)
    {
        DBusError error;
        dbus_error_init(&error);
        m_connection = dbus_connection_open_private(address, &error);
        dbus_error_free(&error);
        if (!m_connection)
            return;
        dbus_connection_set_exit_on_disconnect(m_connection, false);
        m_answered
            = bool(call(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello")));
    }

    ~BoundedBus()
    {
        if (!m_connection)
            return;
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }

    BoundedBus(const BoundedBus&) = delete;
    BoundedBus& operator=(const BoundedBus&) = delete;

    // Whether a connection was made; a bus that refuses, or is not there, costs Qt nothing.
    bool reached() const { return m_connection != nullptr; }
    // Whether the bus answered its Hello.
    bool answered() const { return m_answered; }

    // The reply to the call, an error too; none when nothing came before the deadline or the bus hung up.
    Message call(DBusMessage* sent)
    {
        const Message message(sent);
        DBusPendingCall* pending = nullptr;
        if (!m_connection || !message
            || !dbus_connection_send_with_reply(m_connection, message.get(), &pending, DBUS_TIMEOUT_INFINITE)
            || !pending)
            return {};
        // The reply completes the call when it is dispatched.
        while (!dbus_pending_call_get_completed(pending) && dbus_connection_get_is_connected(m_connection)) {
            const auto now = Clock::now();
            if (now >= m_deadline)
                break;
            dbus_connection_read_write_dispatch(
                m_connection, int(std::chrono::ceil<std::chrono::milliseconds>(m_deadline - now).count()));
        }
        Message reply;
        if (dbus_pending_call_get_completed(pending))
            reply.reset(dbus_pending_call_steal_reply(pending));
        dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
        return reply;
    }

private:
    DBusConnection* m_connection = nullptr;
    Clock::time_point m_deadline;
    bool m_answered = false;
};

// Whether the session bus takes a connection but leaves a Hello unanswered past the limit. Qt's accessibility
// bridge asks it with no limit of its own, on the GUI thread, while the window is being built.
bool sessionBusIsSilent(const char* address)
{
    const BoundedBus bus(address, Clock::now() + kBusAnswerLimit);
    return bus.reached() && !bus.answered();
}

bool isError(const Message& reply)
{
    return dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR;
}

// The accessibility bus, found where Qt's bridge looks for it: AT_SPI_BUS_ADDRESS, else the launcher on the session
// bus (org.a11y.Bus, when its org.a11y.Status says a screen reader wants it), and the AT_SPI_BUS property on the X
// root window. Qt asks and connects with calls that wait long or without a limit (the launcher's status and
// address, the connection, the registry's Embed), on the GUI thread, before the window's first frame.
struct AccessibilityBus
{
    std::string address; // where Qt would join; empty when it would join none
    bool answers = true; // whether everything Qt would wait for answered in time
};

// Whether a bus answers, and its registry: Qt's bridge waits for the registry's Embed as for the bus.
bool answersWithRegistry(const char* address, Clock::time_point deadline)
{
    BoundedBus bus(address, deadline);
    return bus.answered()
        && bus.call(dbus_message_new_method_call(
            "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer", "Ping"));
}

// What the launcher on the session bus hands out, as Qt's bridge asks it; answers false where it said nothing.
AccessibilityBus launcherBus(const char* session, Clock::time_point deadline)
{
    constexpr char kService[] = "org.a11y.Bus", kPath[] = "/org/a11y/bus";
    BoundedBus bus(session, deadline);
    if (!bus.answered())
        return {}; // Qt's own session connection then fails at once, or prepare() hid the bus
    DBusMessage* owner
        = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "NameHasOwner");
    const char* service = kService;
    dbus_message_append_args(owner, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID);
    const Message owned = bus.call(owner);
    dbus_bool_t has = false;
    if (!owned)
        return {{}, false};
    if (isError(owned) || !dbus_message_get_args(owned.get(), nullptr, DBUS_TYPE_BOOLEAN, &has, DBUS_TYPE_INVALID)
        || !has)
        return {};

    bool wanted = isSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    for (const char* property : {"ScreenReaderEnabled", "IsEnabled"}) {
        DBusMessage* get = dbus_message_new_method_call(kService, kPath, DBUS_INTERFACE_PROPERTIES, "Get");
        const char* status = "org.a11y.Status";
        if (!get
            || !dbus_message_append_args(
                get, DBUS_TYPE_STRING, &status, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID))
            return {{}, false};
        const Message value = bus.call(get);
        if (!value)
            return {{}, false};
        DBusMessageIter args, variant;
        dbus_bool_t on = false;
        if (!isError(value) && dbus_message_iter_init(value.get(), &args)
            && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&args, &variant);
            if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN)
                dbus_message_iter_get_basic(&variant, &on);
        }
        wanted = wanted || on;
    }
    if (!wanted)
        return {};
    const Message reply = bus.call(dbus_message_new_method_call(kService, kPath, kService, "GetAddress"));
    const char* address = nullptr;
    if (!reply)
        return {{}, false};
    if (isError(reply) || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID)
        || !address || !*address)
        return {};
    return {address, answersWithRegistry(address, deadline)};
}

// The accessibility bus as Qt's bridge would find it, from the root window's AT_SPI_BUS as it stood at start.
AccessibilityBus findAccessibilityBus(const std::string& explicitAddress, const std::string& rootAddress)
{
    const auto deadline = Clock::now() + kBusAnswerLimit;
    if (!explicitAddress.empty())
        return {explicitAddress, answersWithRegistry(explicitAddress.c_str(), deadline)};
    AccessibilityBus found;
    if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS"); session && *session)
        found = launcherBus(session, deadline);
    if (!rootAddress.empty()) {
        if (found.address.empty())
            found.address = rootAddress;
        found.answers = found.answers && answersWithRegistry(rootAddress.c_str(), deadline);
    }
    return found;
}

// The AT_SPI_BUS property on the first screen's root, as Qt's bridge reads it.
std::string rootWindowBusAddress()
{
    if (!isSet("DISPLAY") || !qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")).startsWith(u"xcb"))
        return {};
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::string address;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const std::vector<char> bytes = property<char>(connection, screen->root, atom(connection, "AT_SPI_BUS"));
        address.assign(bytes.begin(), bytes.end());
    }
    xcb_disconnect(connection);
    return address;
}

// Qt's own side of the accessibility bus, reached the one way both Qt 6.4 and 6.8 allow: the object that finds
// the bus for the bridge (DBusConnection, QAtSpiDBusConnection in 6.8) is reachable through no public call, and is
// known only by its slot connectA11yBus(QString), which joins a bus (a connection named "a11y") and turns the bridge
// on. With AT_SPI_BUS_ADDRESS set it gives up the search and announces itself as wanted while it is being made,
// before the bridge listens: a signal that is watched for here, and the one moment the object can be caught.
namespace QtBridge {

constexpr char kJoinSlot[] = "connectA11yBus(QString)";
constexpr char kJoinName[] = "connectA11yBus";
constexpr char kConnectionName[] = "a11y"; // the name Qt gives its connection to the bus

QPointer<QObject> finder; // set on the GUI thread, where Qt makes the object
std::atomic<bool> watching = false;

void signalled(QObject* sender, int, void**)
{
    if (!watching.load(std::memory_order_relaxed) || sender->metaObject()->indexOfSlot(kJoinSlot) < 0)
        return;
    watching = false;
    qt_register_signal_spy_callbacks(nullptr);
    finder = sender;
}

QSignalSpyCallbackSet spies{signalled, nullptr, nullptr, nullptr};

// From prepare(): Qt's bridge is made with the application, or at the first question about accessibility.
void watchForFinder()
{
    watching = true;
    qt_register_signal_spy_callbacks(&spies);
}

// On the GUI thread, once the bridge is made: whether the object was caught. Watches no longer either way.
bool caught()
{
    if (watching.exchange(false))
        qt_register_signal_spy_callbacks(nullptr);
    return finder;
}

enum class Joined { Yes, BusGone, NoBridge };

// On the GUI thread: has Qt's bridge join the bus at address, which answered just now.
Joined join(const QString& address)
{
    if (!finder)
        return Joined::NoBridge;
    const QString name = QString::fromLatin1(kConnectionName);
    // The connection that gave up keeps its name, and Qt would be handed it again.
    QDBusConnection::disconnectFromBus(name);
    // Made here, so that Qt is handed a connection that stands, or none: a bridge turned on without one stays so.
    if (!QDBusConnection::connectToBus(address, name).isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return Joined::BusGone;
    }
    return QMetaObject::invokeMethod(finder, kJoinName, Qt::DirectConnection, Q_ARG(QString, address))
        ? Joined::Yes
        : Joined::NoBridge;
}

} // namespace QtBridge

// While the accessibility bus keeps silent, asked again off the GUI thread, each time within the limit, until it
// answers; then Qt's bridge joins it on the GUI thread.
class BusWatch
{
public:
    struct Held
    {
        std::string explicitAddress; // AT_SPI_BUS_ADDRESS as the user set it
        std::string rootAddress;
        bool active = false;
    };
    static Held held;

    static void start()
    {
        // Lives to the end: a thread may still be asking when exit() comes.
        static BusWatch* watch = new BusWatch;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { watch->stop(); });
        watch->m_thread = std::thread([] { watch->run(); });
    }

private:
    // Soon enough for a screen reader started meanwhile; rare enough to leave the machine at rest.
    static constexpr auto kPause = 1s;

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            lock.unlock();
            const AccessibilityBus bus = findAccessibilityBus(held.explicitAddress, held.rootAddress);
            lock.lock();
            if (m_stopping)
                return;
            if (bus.answers && !bus.address.empty()) {
                QMetaObject::invokeMethod(
                    qApp, [this, address = QString::fromStdString(bus.address)] { settle(address); });
                return;
            }
            m_wake.wait_for(lock, kPause, [this] { return m_stopping; });
        }
    }

    // On the GUI thread, once the bus answered.
    void settle(const QString& address)
    {
        switch (QtBridge::join(address)) {
        case QtBridge::Joined::Yes:
            return;
        case QtBridge::Joined::NoBridge:
            qWarning("zorvane-help: the accessibility bus answers now, but Qt's bridge could not be given it: "
                     "screen readers will not find this window");
            return;
        case QtBridge::Joined::BusGone: // gone again meanwhile: asked on
            if (m_thread.joinable())
                m_thread.join();
            const std::lock_guard lock(m_mutex);
            if (!m_stopping)
                m_thread = std::thread([this] { run(); });
            return;
        }
    }

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

BusWatch::Held BusWatch::held;

// Keeps an accessibility bus that does not answer from Qt until it does: Qt is given an address it gives up on at
// once, and is made to join the real bus later.
void holdBackSilentAccessibilityBus()
{
    const char* explicitAddress = std::getenv("AT_SPI_BUS_ADDRESS");
    BusWatch::Held held{explicitAddress ? explicitAddress : "", {}, false};
    if (held.explicitAddress.empty())
        held.rootAddress = rootWindowBusAddress();
    if (findAccessibilityBus(held.explicitAddress, held.rootAddress).answers)
        return;
    held.active = true;
    BusWatch::held = held;
    setenv("AT_SPI_BUS_ADDRESS", kNoBus, 1);
    QtBridge::watchForFinder();
}

// A ConfigureNotify that another client sent (XSendEvent) tells no size: window managers send one, with the real
// size, when they move a window, so its place stands while its size is the server's.
class MadeUpSizes : public QAbstractNativeEventFilter
{
public:
    explicit MadeUpSizes(xcb_connection_t* connection)
        : m_connection(connection)
    { }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || event->response_type != (XCB_CONFIGURE_NOTIFY | 0x80))
            return false;
        auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        const auto real
            = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, configure->window), nullptr));
        if (!real)
            return true; // a window that is not there, or a server that is gone: nothing to learn from it
        configure->width = real->width;
        configure->height = real->height;
        configure->border_width = real->border_width;
        return false;
    }

private:
    xcb_connection_t* m_connection;
};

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
    // So would an accessibility bus, or its registry.
    holdBackSilentAccessibilityBus();
}

QPoint fitWindow(QPoint place, QSize client)
{
    // Under X11 only, where the window keeps the place it asks for; a user's own Qt scaling stands.
    if (!isSet("DISPLAY") || !qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")).startsWith(u"xcb"))
        return place;
    for (const char* setting : WindowFit::kUserScaleSettings) {
        if (isSet(setting))
            return place;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return place;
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
        place = fit.place;
    }
    xcb_disconnect(connection);
    return place;
}

QString windowSystemUnavailable()
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return QStringLiteral("cannot open display %1").arg(QString::fromLocal8Bit(display));
    return QStringLiteral("cannot open a display: DISPLAY is not set");
}

void decorate(QWidget& window, QPoint place)
{
    // Only on X11 itself: other platforms (Wayland, offscreen) may answer the interface without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (window.pos() != place)
        window.move(place);
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), motif, motif, 32, 5, kMotifHints);
    xcb_flush(connection);
}

void guardInputs()
{
    if (BusWatch::held.active) {
        // The bridge is made at the first question about accessibility, if Qt has not asked yet.
        QAccessible::isActive();
        // Qt joins the bus it was told of by itself.
        setenv("AT_SPI_BUS_ADDRESS", BusWatch::held.explicitAddress.c_str(), 1);
        if (BusWatch::held.explicitAddress.empty())
            unsetenv("AT_SPI_BUS_ADDRESS");
        if (QtBridge::caught())
            BusWatch::start();
        else
            qWarning("zorvane-help: the accessibility bus did not answer, and Qt's bridge could not be reached to "
                     "join it later: screen readers will not find this window");
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        static MadeUpSizes filter(x11->connection());
        qApp->installNativeEventFilter(&filter);
    }
}

} // namespace Platform
