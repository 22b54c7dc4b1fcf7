// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The guard on the accessibility bus (AtSpiGuard.h). Every call on Qt's tree passes here first. It is refused
// unless its object exists and lists its interface, and AT-SPI defines its method there with the signature it
// came with; Qt's tree then only ever reads arguments that are there and of their type. What Qt's bridge gets
// wrong even then is answered here, on every Qt: the Properties interface, the text, every call that takes or
// gives a place (in the screen's pixels at any ratio), and the action names.

#include "AtSpiGuard.h"

#include "Accessibility.h"
#include "AccessibleSelection.h"
#include "BridgeGaps.h"
#include "ScreenReaderRules.h"
#include "TextBoundaries.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace zh::a11y::atspi {

// Turns a bus object path into an accessible. The root path gives the application's accessible. A
// path below TreePath must end in a decimal id, which QAccessible looks up. Any other path gives
// null, and so does a tail that does not parse as an unsigned number (such as "12/3" or an empty
// tail). Callers then refuse the call as an unknown object.
QAccessibleInterface* accessibleAt(const QString& path)
{
    if (path == RootPath)
        return QAccessible::queryAccessibleInterface(qApp);
    if (!path.startsWith(TreePath + QLatin1Char('/')))
        return nullptr;
    bool ok = false;
    // For TreePath + "/42" the tail after the slash is "42", so the accessible registered under id
    // 42 answers. A stale id gives whatever QAccessible holds for it, which handleMessage then
    // checks with isValid.
    const QAccessible::Id id = path.mid(TreePath.size() + 1).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

// The inverse of accessibleAt. A null or invalid interface gives NullPath, the application gives
// RootPath, and every other accessible gives TreePath followed by its unique id. Its result is
// what references, Parent and GetAccessibleAtPoint hand to clients, and accessibleAt reads it
// back.
QString pathOf(QAccessibleInterface* iface)
{
    if (!iface || !iface->isValid())
        return NullPath;
    if (iface->role() == QAccessible::Application)
        return RootPath;
    return TreePath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(iface));
}

// An AT-SPI object reference, the (so) structure: the unique bus name of this connection and the
// object's path. It is wrapped in a QVariant so that it can stand as a reply argument or as a
// property value.
QVariant reference(const QDBusConnection& connection, const QString& path)
{
    QDBusArgument arg;
    arg.beginStructure();
    arg << connection.baseService() << QDBusObjectPath(path);
    arg.endStructure();
    return QVariant::fromValue(arg);
}

namespace {

// Shared by the three property rows of the table, so Get, GetAll and Set are checked by signature
// like every AT-SPI method.
const char Properties[] = "org.freedesktop.DBus.Properties";

// One row of the table. `signature` is the D-Bus type string of the arguments the method takes,
// and it is empty for a method without arguments.
struct Method
{
    const char* interface;
    const char* member;
    const char* signature; // what it takes
};

// Every method the guard lets through or answers, as AT-SPI defines it. A member missing here is unknown.
constexpr Method Methods[] = {
    {Properties, "Get", "ss"},
    {Properties, "GetAll", "s"},
    {Properties, "Set", "ssv"},

    {"org.a11y.atspi.Accessible", "GetChildAtIndex", "i"},
    {"org.a11y.atspi.Accessible", "GetChildren", ""},
    {"org.a11y.atspi.Accessible", "GetIndexInParent", ""},
    {"org.a11y.atspi.Accessible", "GetRelationSet", ""},
    {"org.a11y.atspi.Accessible", "GetRole", ""},
    {"org.a11y.atspi.Accessible", "GetRoleName", ""},
    {"org.a11y.atspi.Accessible", "GetLocalizedRoleName", ""},
    {"org.a11y.atspi.Accessible", "GetState", ""},
    {"org.a11y.atspi.Accessible", "GetAttributes", ""},
    {"org.a11y.atspi.Accessible", "GetApplication", ""},
    {"org.a11y.atspi.Accessible", "GetInterfaces", ""},

    {"org.a11y.atspi.Application", "GetLocale", "u"},
    {"org.a11y.atspi.Application", "GetApplicationBusAddress", ""},

    {"org.a11y.atspi.Component", "Contains", "iiu"},
    {"org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu"},
    {"org.a11y.atspi.Component", "GetExtents", "u"},
    {"org.a11y.atspi.Component", "GetPosition", "u"},
    {"org.a11y.atspi.Component", "GetSize", ""},
    {"org.a11y.atspi.Component", "GetLayer", ""},
    {"org.a11y.atspi.Component", "GetMDIZOrder", ""},
    {"org.a11y.atspi.Component", "GrabFocus", ""},
    {"org.a11y.atspi.Component", "GetAlpha", ""},
    {"org.a11y.atspi.Component", "SetExtents", "iiiiu"},
    {"org.a11y.atspi.Component", "SetPosition", "iiu"},
    {"org.a11y.atspi.Component", "SetSize", "ii"},
    {"org.a11y.atspi.Component", "ScrollTo", "u"},
    {"org.a11y.atspi.Component", "ScrollToPoint", "uii"},

    {"org.a11y.atspi.Action", "GetDescription", "i"},
    {"org.a11y.atspi.Action", "GetName", "i"},
    {"org.a11y.atspi.Action", "GetLocalizedName", "i"},
    {"org.a11y.atspi.Action", "GetKeyBinding", "i"},
    {"org.a11y.atspi.Action", "GetActions", ""},
    {"org.a11y.atspi.Action", "DoAction", "i"},

    {"org.a11y.atspi.Text", "GetText", "ii"},
    {"org.a11y.atspi.Text", "SetCaretOffset", "i"},
    {"org.a11y.atspi.Text", "GetTextBeforeOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAfterOffset", "iu"},
    {"org.a11y.atspi.Text", "GetStringAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetCharacterAtOffset", "i"},
    {"org.a11y.atspi.Text", "GetAttributeValue", "is"},
    {"org.a11y.atspi.Text", "GetAttributes", "i"},
    {"org.a11y.atspi.Text", "GetAttributeRun", "ib"},
    {"org.a11y.atspi.Text", "GetDefaultAttributes", ""},
    {"org.a11y.atspi.Text", "GetDefaultAttributeSet", ""},
    {"org.a11y.atspi.Text", "GetCharacterExtents", "iu"},
    {"org.a11y.atspi.Text", "GetOffsetAtPoint", "iiu"},
    {"org.a11y.atspi.Text", "GetNSelections", ""},
    {"org.a11y.atspi.Text", "GetSelection", "i"},
    {"org.a11y.atspi.Text", "AddSelection", "ii"},
    {"org.a11y.atspi.Text", "RemoveSelection", "i"},
    {"org.a11y.atspi.Text", "SetSelection", "iii"},
    {"org.a11y.atspi.Text", "GetRangeExtents", "iiu"},
    {"org.a11y.atspi.Text", "GetBoundedRanges", "iiiiuuu"},
    {"org.a11y.atspi.Text", "ScrollSubstringTo", "iiu"},
    {"org.a11y.atspi.Text", "ScrollSubstringToPoint", "iiuii"},

    {"org.a11y.atspi.EditableText", "SetTextContents", "s"},
    {"org.a11y.atspi.EditableText", "InsertText", "isi"},
    {"org.a11y.atspi.EditableText", "CopyText", "ii"},
    {"org.a11y.atspi.EditableText", "CutText", "ii"},
    {"org.a11y.atspi.EditableText", "DeleteText", "ii"},
    {"org.a11y.atspi.EditableText", "PasteText", "i"},

    {"org.a11y.atspi.Value", "SetCurrentValue", "d"},

    {"org.a11y.atspi.Selection", "GetSelectedChild", "i"},
    {"org.a11y.atspi.Selection", "SelectChild", "i"},
    {"org.a11y.atspi.Selection", "DeselectSelectedChild", "i"},
    {"org.a11y.atspi.Selection", "IsChildSelected", "i"},
    {"org.a11y.atspi.Selection", "SelectAll", ""},
    {"org.a11y.atspi.Selection", "ClearSelection", ""},
    {"org.a11y.atspi.Selection", "DeselectChild", "i"},
};

} // namespace

// Scans the table in order. Any row of the interface marks the interface known. The member's own
// row then decides by exact signature equality. For example, Text.GetText with "ii" is accepted
// and with "i" it is InvalidArgs. Text.Foo is UnknownMethod, and an interface without any row is
// UnknownInterface.
Verdict checkCall(QStringView interface, QStringView member, QStringView signature)
{
    bool knownInterface = false;
    for (const Method& m : Methods) {
        if (interface != QLatin1String(m.interface))
            continue;
        knownInterface = true;
        if (member == QLatin1String(m.member))
            return signature == QLatin1String(m.signature) ? Verdict::Accepted : Verdict::InvalidArgs;
    }
    return knownInterface ? Verdict::UnknownMethod : Verdict::UnknownInterface;
}

// AT-SPI's coordinate types: 0 screen, 1 window, 2 parent. Any other number gives nothing, and the
// callers refuse the call instead of picking a frame.
std::optional<Coordinates> coordinatesFromBus(std::uint32_t value)
{
    switch (value) {
    case 0:
        return Coordinates::Screen;
    case 1:
        return Coordinates::Window;
    case 2:
        return Coordinates::Parent;
    default:
        return std::nullopt;
    }
}

// Maps a rectangle in Qt's layout pixels to bus pixels. It first subtracts the reference corner if
// there is one, then scales by the device pixel ratio. Screen coordinates scale about the screen's
// origin and relative ones about zero. Each edge is rounded on its own, so the width is the
// difference of the rounded edges and touching rectangles stay touching. Example: ratio 1.5,
// screen origin x 1920, and a rectangle at x 1930 that is 10 wide. The left edge is 1920 +
// round(15) = 1935 and the right edge is 1920 + 30 = 1950, so the width is 15.
QRect toBus(QRect layout, const Placement& placement)
{
    const QPoint reference = placement.reference.value_or(QPoint());
    const QPoint pivot = placement.reference ? QPoint() : placement.screenOrigin;
    const auto edge = [&](qint64 v, qint64 p) { return int(p + std::llround(double(v - p) * placement.ratio)); };
    // Widened to 64 bits, so subtracting the reference and adding the size cannot overflow int.
    const qint64 left = qint64(layout.x()) - reference.x(), top = qint64(layout.y()) - reference.y();
    const int x = edge(left, pivot.x()), y = edge(top, pivot.y());
    return QRect(x, y, edge(left + layout.width(), pivot.x()) - x, edge(top + layout.height(), pivot.y()) - y);
}

// The inverse of toBus. It divides by the ratio about the same pivot, floors, and adds the
// reference back. Example: ratio 1.5 and screen origin x 1920. Bus x 1935 gives 1920 + floor(15 /
// 1.5) = 1930, which is the layout x that toBus mapped there. With window coordinates and a
// reference at x 100, bus x 30 gives 100 + floor(20) = 120.
std::optional<QPoint> fromBus(std::int64_t x, std::int64_t y, const Placement& placement)
{
    const QPoint reference = placement.reference.value_or(QPoint());
    const QPoint pivot = placement.reference ? QPoint() : placement.screenOrigin;
    const auto back = [&](std::int64_t v, qint64 p, qint64 r) {
        return double(r + p) + std::floor(double(v - p) / placement.ratio);
    };
    const double lx = back(x, pivot.x(), reference.x()), ly = back(y, pivot.y(), reference.y());
    // No widget reaches farther, and the accessibles' own arithmetic on a point then stays far from overflow.
    constexpr double farthest = QWIDGETSIZE_MAX;
    // Either axis beyond the limit gives nothing. Contains then answers false,
    // GetAccessibleAtPoint answers a null reference, and GetOffsetAtPoint answers -1.
    if (std::abs(lx) > farthest || std::abs(ly) > farthest)
        return std::nullopt;
    return QPoint(int(lx), int(ly));
}

} // namespace zh::a11y::atspi

using namespace zh::a11y::atspi;

namespace {

// Names compared against the interface of each incoming message to choose its handler.
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString IntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ApplicationInterface = QStringLiteral("org.a11y.atspi.Application");
const QString ActionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString ComponentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString ValueInterface = QStringLiteral("org.a11y.atspi.Value");
const QString SelectionInterface = QStringLiteral("org.a11y.atspi.Selection");
// The class of Qt's tree (atspiadaptor.cpp): what the guard stands in front of.
const char QtTreeClass[] = "AtSpiAdaptor";

// One range of GetBoundedRanges: its offsets, its text, and a value AT-SPI leaves unused.
struct TextRange
{
    // A half-open run [start, end) of the text. `text` holds exactly those characters.
    int start = 0;
    int end = 0;
    QString text;
};

// Marshalled as (iisv), the AT-SPI range structure. The unused value is sent as a variant holding
// an empty string.
QDBusArgument& operator<<(QDBusArgument& arg, const TextRange& range)
{
    arg.beginStructure();
    arg << range.start << range.end << range.text << QDBusVariant(QString());
    arg.endStructure();
    return arg;
}

// Demarshalling as well, because qDBusRegisterMetaType needs both directions before the type can
// travel in a reply.
const QDBusArgument& operator>>(const QDBusArgument& arg, TextRange& range)
{
    QDBusVariant unused;
    arg.beginStructure();
    arg >> range.start >> range.end >> range.text >> unused;
    arg.endStructure();
    return arg;
}

// One entry of GetActions: the action's name, its description and its key binding.
struct ActionEntry
{
    QString name;
    QString description;
    QString keyBinding;
};

// Marshalled as (sss): name, description, key binding.
QDBusArgument& operator<<(QDBusArgument& arg, const ActionEntry& action)
{
    arg.beginStructure();
    arg << action.name << action.description << action.keyBinding;
    arg.endStructure();
    return arg;
}

// Demarshalling as well, for the same reason: registration with QtDBus needs both operators.
const QDBusArgument& operator>>(const QDBusArgument& arg, ActionEntry& action)
{
    arg.beginStructure();
    arg >> action.name >> action.description >> action.keyBinding;
    arg.endStructure();
    return arg;
}

} // namespace

// Lets QVariant::fromValue hold these structures and their lists in replies. The guard's
// constructor registers them with QtDBus.
Q_DECLARE_METATYPE(TextRange)
Q_DECLARE_METATYPE(ActionEntry)

namespace {

// The interfaces the object lists, as the tree behind the guard introspects it: its GetInterfaces.
QStringList listedInterfaces(const QDBusVirtualObject* next, const QString& path)
{
    // Compiled once. It captures the name of every <interface> element in the introspection XML of
    // the object behind the guard.
    static const QRegularExpression name(QStringLiteral("<interface name=\"([^\"]+)\""));
    // With no object behind the guard the list stays empty. Every call past the table check is
    // then refused as an unknown interface, including property calls.
    QStringList listed;
    if (!next)
        return listed;
    // Every match in the whole XML is taken, so the list holds each interface exactly as the tree
    // behind the guard declares it.
    for (const QRegularExpressionMatch& m : name.globalMatch(next->introspect(path)))
        listed << m.captured(1);
    return listed;
}

// The top-level accessible `iface` is in: the window, whose corner the window's coordinates start from.
QAccessibleInterface* windowOf(QAccessibleInterface* iface)
{
    // Climbs until it reaches the ancestor whose parent is the application. If the chain never
    // reaches the application, or `iface` is the application itself, it returns null. Window
    // coordinates then keep no reference and fall back to the screen's frame.
    for (QAccessibleInterface* up = iface; up; up = up->parent())
        if (up->parent() && up->parent()->role() == QAccessible::Application)
            return up;
    return nullptr;
}

// Gathers what toBus and fromBus need: the ratio and screen origin of the accessible's window, and
// the corner that relative coordinates start from. Without a window, the ratio and origin stay as
// Placement starts them.
Placement placementOf(QAccessibleInterface* iface, Coordinates coordinates)
{
    Placement placement;
    if (QWindow* window = iface->window()) {
        placement.ratio = window->devicePixelRatio();
        if (window->screen())
            placement.screenOrigin = window->screen()->geometry().topLeft();
    }
    // The window's rect is already global, so its top-left corner is the origin of window
    // coordinates.
    if (coordinates == Coordinates::Window) {
        if (QAccessibleInterface* window = windowOf(iface))
            placement.reference = window->rect().topLeft();
    } else if (coordinates == Coordinates::Parent) {
        // A window's parent is the application, which has no place: its places are the screen's.
        QAccessibleInterface* parent = iface->parent();
        // Without a parent, or with the application as parent, no reference is set and the frame
        // is the screen's.
        if (parent && parent->role() != QAccessible::Application)
            placement.reference = parent->rect().topLeft();
    }
    return placement;
}

// Selection's count where the object has one (AccessibleSelection.h says whose it is on this Qt).
std::optional<int> selectedCount(QAccessibleInterface* iface)
{
    // Goes through accessibleSelection, so the same code works whichever selection type this Qt
    // build uses. An object without a selection gives nothing.
    if (auto* selection = accessibleSelection(iface))
        return selection->selectedItemCount();
    return std::nullopt;
}

// Only the press action is renamed. Every other name goes to the bus as Qt gives it.
QString actionBusName(const QString& name)
{
    // Qt names the press by its own name ("Press"); AT-SPI clients look for the standard lower-case one.
    return name == QAccessibleActionInterface::pressAction() ? QStringLiteral("press") : name;
}

// Stands at TreePath in place of Qt's tree and receives every call below it. `m_qtTree` stays Qt's
// own tree. `m_next` is where accepted calls go: Qt's tree, or a layer that wraps it. Properties,
// Component, Text and Action calls are mostly answered here. The rest are checked and handed on.
class AtSpiGuard : public QDBusVirtualObject
{
public:
    // The structures and their lists are registered before any reply can marshal them. The QObject
    // parent is whatever the caller gives; guardPlatformTree gives Qt's tree, so the guard goes
    // when that tree does.
    AtSpiGuard(QDBusVirtualObject* qtTree, QObject* parent)
        : QDBusVirtualObject(parent)
        , m_qtTree(qtTree)
        , m_next(qtTree)
    {
        qDBusRegisterMetaType<TextRange>();
        qDBusRegisterMetaType<QList<TextRange>>();
        qDBusRegisterMetaType<ActionEntry>();
        qDBusRegisterMetaType<QList<ActionEntry>>();
    }

    // Always Qt's original tree, even after setNext has put a layer in front of it. platformTree
    // relies on this.
    QDBusVirtualObject* qtTree() const { return m_qtTree; }
    // Puts another object (such as a gap layer) between the guard and Qt's tree. The guard does
    // not take ownership of it.
    void setNext(QDBusVirtualObject* next) { m_next = next; }

    // Delegating keeps introspection identical to the list the guard checks interfaces against.
    QString introspect(const QString& path) const override { return m_next ? m_next->introspect(path) : QString(); }

    // Checks run in a fixed order: message type, Introspect, path, interface presence, table,
    // listed interfaces, and finally per-interface dispatch. Each refusal happens before iface is
    // used for anything else. Returning true means an answer has been sent.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves signals and replies to QtDBus's own handling.
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString interface = message.interface();
        const QString member = message.member();
        // Introspection QtDBus answers itself, from introspect().
        if ((interface.isEmpty() || interface == IntrospectableInterface) && member == QLatin1String("Introspect"))
            return message.signature().isEmpty() ? false : refuse(connection, message, QDBusError::InvalidArgs);

        // An unknown or stale path is refused here, so no handler below ever works on a missing or
        // invalid accessible.
        QAccessibleInterface* iface = accessibleAt(message.path());
        if (!iface || !iface->isValid())
            return refuse(connection, message, QDBusError::UnknownObject,
                QStringLiteral("No accessible at %1").arg(message.path()));
        // A call without an interface name cannot be matched against the table, so it is refused.
        if (interface.isEmpty())
            return refuse(
                connection, message, QDBusError::UnknownMethod, QStringLiteral("%1 without an interface").arg(member));

        // Past this switch, the call's arguments have exactly the count and types the table lists.
        // The handlers then read args.at(n) without further checks.
        switch (checkCall(interface, member, message.signature())) {
        case Verdict::UnknownInterface:
            return refuse(connection, message, QDBusError::UnknownInterface);
        case Verdict::UnknownMethod:
            return refuse(connection, message, QDBusError::UnknownMethod);
        case Verdict::InvalidArgs:
            return refuse(connection, message, QDBusError::InvalidArgs,
                QStringLiteral("%1.%2 does not take (%3)").arg(interface, member, message.signature()));
        case Verdict::Accepted:
            break;
        }
        // Read from the object behind the guard on every call, so the check follows what that
        // object declares now. Properties calls are sent on before the listed check, because their
        // target interface is their first argument, not the message's interface.
        const QStringList listed = listedInterfaces(m_next, message.path());
        if (interface == PropertiesInterface)
            return handleProperties(iface, listed, message, connection);
        // An interface that AT-SPI defines but this object does not declare is refused. A Text
        // call on a picture, for example, never reaches Qt.
        if (!listed.contains(interface))
            return refuse(connection, message, QDBusError::UnknownInterface,
                QStringLiteral("%1 does not list %2").arg(message.path(), interface));

        if (interface == ComponentInterface)
            return handleComponent(iface, message, connection);
        if (interface == TextInterface)
            return handleText(iface, message, connection);
        if (interface == ActionInterface)
            return handleAction(iface, message, connection);
        // Qt's tree would index its children with whatever arrives. With four children, index 4 or
        // -1 is refused here with InvalidArgs.
        if (interface == AccessibleInterface && member == QLatin1String("GetChildAtIndex")) {
            const int index = message.arguments().at(0).toInt();
            if (index < 0 || index >= iface->childCount())
                return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("No child %1").arg(index));
        }
        // Accessible, Application, Value, Selection and EditableText calls go on unchanged once
        // they pass these checks.
        return handOn(message, connection);
    }

private:
    // `m_next` is a QPointer. If the object behind the guard is gone, the call also ends in the
    // NotSupported error below, so every call that gets here receives one answer.
    bool handOn(const QDBusMessage& message, const QDBusConnection& connection)
    {
        // What Qt's tree does not answer, such as a member it does not implement, gets its error here.
        if (m_next && m_next->handleMessage(message, connection))
            return true;
        return refuse(connection, message, QDBusError::NotSupported,
            QStringLiteral("%1.%2 is not answered here").arg(message.interface(), message.member()));
    }

    // The error text defaults to the member's name. The result is what QDBusConnection::send
    // reports.
    static bool refuse(const QDBusConnection& connection, const QDBusMessage& message, QDBusError::ErrorType type,
        const QString& why = QString())
    {
        return connection.send(message.createErrorReply(type, why.isEmpty() ? message.member() : why));
    }

    // Each value becomes one out-argument, in order. An empty list gives an empty reply, as a
    // successful Set needs.
    static bool reply(const QDBusConnection& connection, const QDBusMessage& message, const QVariantList& values)
    {
        QDBusMessage answer = message.createReply();
        for (const QVariant& value : values)
            answer << value;
        return connection.send(answer);
    }

    // Every property of an interface the object lists, by the type AT-SPI gives it.
    QVariantMap propertiesOf(QAccessibleInterface* iface, const QString& interface, const QDBusConnection& connection)
    {
        // Interfaces not handled here give an empty map. Get on them then fails as "has no
        // property", and GetAll answers an empty dictionary.
        QVariantMap p;
        if (interface == AccessibleInterface) {
            p[QStringLiteral("Name")] = iface->text(QAccessible::Name);
            p[QStringLiteral("Description")] = iface->text(QAccessible::Description);
            QAccessibleInterface* parent = iface->parent();
            // The application has no parent, so its Parent is a reference to NullPath.
            p[QStringLiteral("Parent")] = reference(connection, parent ? pathOf(parent) : NullPath);
            p[QStringLiteral("ChildCount")] = iface->childCount();
            // As its page states; the application speaks the language of its window, not of its program name.
            p[QStringLiteral("Locale")] = languageOf(iface);
            // Sent as an empty string, so the property exists with the type AT-SPI gives it.
            p[QStringLiteral("AccessibleId")] = QString();
            p[QStringLiteral("HelpText")] = iface->text(QAccessible::Help);
        } else if (interface == ApplicationInterface) {
            p[QStringLiteral("ToolkitName")] = QStringLiteral("Qt");
            p[QStringLiteral("Version")] = QString::fromLatin1(qVersion());
            p[QStringLiteral("AtspiVersion")] = QStringLiteral("2.1");
            // -1 until a caller sets it through Set, which is the only place it changes.
            p[QStringLiteral("Id")] = m_applicationId;
        } else if (interface == ActionInterface) {
            QAccessibleActionInterface* actions = iface->actionInterface();
            // The count is the length of the same action list that handleAction indexes.
            p[QStringLiteral("NActions")] = actions ? int(actions->actionNames().size()) : 0;
        } else if (interface == TextInterface) {
            QAccessibleTextInterface* text = iface->textInterface();
            p[QStringLiteral("CharacterCount")] = text ? text->characterCount() : 0;
            p[QStringLiteral("CaretOffset")] = text ? text->cursorPosition() : 0;
        } else if (interface == ValueInterface) {
            // Without a value interface, the Value interface has no properties at all.
            if (QAccessibleValueInterface* value = iface->valueInterface()) {
                p[QStringLiteral("MinimumValue")] = value->minimumValue().toDouble();
                p[QStringLiteral("MaximumValue")] = value->maximumValue().toDouble();
                p[QStringLiteral("MinimumIncrement")] = value->minimumStepSize().toDouble();
                p[QStringLiteral("CurrentValue")] = value->currentValue().toDouble();
            }
        } else if (interface == SelectionInterface) {
            // Zero when the object has no selection.
            p[QStringLiteral("NSelectedChildren")] = selectedCount(iface).value_or(0);
        }
        return p;
    }

    // Qt's bridge reads a second argument GetAll has not, and never answers Set: all three answered here.
    bool handleProperties(QAccessibleInterface* iface, const QStringList& listed, const QDBusMessage& message,
        const QDBusConnection& connection)
    {
        // The table has already checked these arguments. Argument 0 is the interface for all three
        // calls, 1 is the property name for Get and Set, and 2 is the variant Set carries.
        const QVariantList args = message.arguments();
        const QString interface = args.at(0).toString();
        // The interface named in the arguments must be declared by the object, just as a direct
        // call's interface must be.
        if (!listed.contains(interface))
            return refuse(connection, message, QDBusError::UnknownInterface,
                QStringLiteral("%1 does not list %2").arg(message.path(), interface));
        const QVariantMap properties = propertiesOf(iface, interface, connection);
        // The whole map goes back as a single a{sv} argument.
        if (message.member() == QLatin1String("GetAll"))
            return reply(connection, message, {properties});
        const QString name = args.at(1).toString();
        // A name absent from the map is refused for Get and Set alike.
        if (!properties.contains(name))
            return refuse(connection, message, QDBusError::InvalidArgs,
                QStringLiteral("%1 has no property %2").arg(interface, name));
        // Wrapped in QDBusVariant so the value goes on the bus as a variant, the type Get returns.
        if (message.member() == QLatin1String("Get"))
            return reply(connection, message, {QVariant::fromValue(QDBusVariant(properties.value(name)))});
        // The application's number is the caller's to give (Qt's bridge leaves its own unset until then, and
        // never answers the call); nothing else a caller sets changes what the viewer shows.
        const QVariant value = args.at(2).value<QDBusVariant>().variant();
        // The type must be a 32-bit int. A Set of Application.Id with a uint or a string falls
        // through to the read-only error below.
        if (interface == ApplicationInterface && name == QLatin1String("Id")
            && value.metaType().id() == QMetaType::Int) {
            m_applicationId = value.toInt();
            return reply(connection, message, {});
        }
        // The error name is the standard D-Bus one for a property that cannot be written.
        return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
            QStringLiteral("%1 is read-only").arg(name)));
    }

    // Every Component call gets its coordinate type decoded and its placement computed before the
    // member is looked at. An unknown type is therefore refused for any member that carries one.
    bool handleComponent(QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        // The coordinate type is the last argument where a call takes one (ScrollToPoint: the first).
        std::optional<Coordinates> coordinates = Coordinates::Screen;
        // ScrollToPoint takes (uii) with the type first. Every other member with a trailing u
        // carries the type last. Members without a u, such as GetSize, keep the screen frame.
        if (member == QLatin1String("ScrollToPoint"))
            coordinates = coordinatesFromBus(args.at(0).toUInt());
        else if (message.signature().endsWith(QLatin1Char('u')))
            coordinates = coordinatesFromBus(args.last().toUInt());
        if (!coordinates)
            return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("Unknown coordinate type"));
        // One placement serves both directions: rectangles go out through toBus and points come in
        // through fromBus.
        const Placement placement = placementOf(iface, *coordinates);

        // The QRect goes on the bus as QtDBus marshals it, four integers x, y, width, height.
        if (member == QLatin1String("GetExtents"))
            return reply(connection, message, {QVariant::fromValue(toBus(iface->rect(), placement))});
        if (member == QLatin1String("GetPosition")) {
            const QRect r = toBus(iface->rect(), placement);
            return reply(connection, message, {r.x(), r.y()});
        }
        // Only the width and height are sent. They come from the rounded edges in the screen
        // frame, so they can differ by one from the width times the ratio.
        if (member == QLatin1String("GetSize")) {
            const QRect r = toBus(iface->rect(), placement);
            return reply(connection, message, {r.width(), r.height()});
        }
        // The point is mapped back to layout pixels first. A point that cannot be mapped makes
        // Contains false and finds no object.
        if (member == QLatin1String("Contains") || member == QLatin1String("GetAccessibleAtPoint")) {
            const std::optional<QPoint> at = fromBus(args.at(0).toInt(), args.at(1).toInt(), placement);
            if (member == QLatin1String("Contains"))
                return reply(connection, message, {at && iface->rect().contains(*at)});
            // The innermost object there, as Qt's bridge finds it.
            QAccessibleInterface* found = nullptr;
            // Descends by childAt from this object until a level answers null, and keeps the last
            // hit. If this object has no child there, the reply names NullPath, not this object.
            if (at)
                for (QAccessibleInterface* child = iface->childAt(at->x(), at->y()); child;
                     child = child->childAt(at->x(), at->y()))
                    found = child;
            return reply(connection, message, {reference(connection, pathOf(found))});
        }
        // The window keeps its place and size, and nothing scrolls.
        if (member.startsWith(QLatin1String("Set")) || member.startsWith(QLatin1String("ScrollTo")))
            return reply(connection, message, {false});
        // GetLayer, GetMDIZOrder, GrabFocus and GetAlpha are Qt's to answer.
        return handOn(message, connection); // GetLayer and the like
    }

    // An object that declares Text but gives no text interface is refused. Otherwise the whole
    // text is read once, and every answer below is cut from that one string.
    bool handleText(QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        QAccessibleTextInterface* text = iface->textInterface();
        if (!text)
            return refuse(connection, message, QDBusError::UnknownInterface);
        const QString member = message.member();
        const QVariantList args = message.arguments();
        const QString all = text->text(0, text->characterCount());
        const int length = int(all.size());
        // Replies (sii): the cut text, then its start and end offsets.
        const auto spanReply = [&](zh::a11y::TextSpan s) {
            return reply(connection, message, {all.mid(s.start, s.end - s.start), s.start, s.end});
        };

        // Both offsets go through textRange with the text's length before the text is cut, the
        // same rule AccessibleLabel uses for its own text calls.
        if (member == QLatin1String("GetText")) {
            const zh::a11y::TextSpan s = zh::a11y::textRange(length, args.at(0).toInt(), args.at(1).toInt());
            return reply(connection, message, {all.mid(s.start, s.end - s.start)});
        }
        if (member == QLatin1String("GetTextAtOffset") || member == QLatin1String("GetTextBeforeOffset")
            || member == QLatin1String("GetTextAfterOffset")) {
            // The boundary number is checked before any offset is read. An unknown one is refused.
            const std::optional<zh::a11y::Boundary> boundary = zh::a11y::boundaryFromBus(args.at(1).toUInt());
            if (!boundary)
                return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("Unknown boundary type"));
            // Widened, because the span functions take a 64-bit offset.
            const std::int64_t offset = args.at(0).toInt();
            if (member == QLatin1String("GetTextAtOffset"))
                return spanReply(zh::a11y::spanAt(all, offset, *boundary));
            if (member == QLatin1String("GetTextBeforeOffset"))
                return spanReply(zh::a11y::spanBefore(all, offset, *boundary));
            return spanReply(zh::a11y::spanAfter(all, offset, *boundary));
        }
        // The granularity number is checked before it is used. An unknown one is refused.
        if (member == QLatin1String("GetStringAtOffset")) {
            const std::optional<zh::a11y::Granularity> granularity = zh::a11y::granularityFromBus(args.at(1).toUInt());
            if (!granularity)
                return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("Unknown granularity"));
            return spanReply(zh::a11y::stringAt(all, args.at(0).toInt(), *granularity));
        }
        if (member == QLatin1String("GetCharacterAtOffset")) {
            // The code point; 0 where there is no character, as AT-SPI's toolkits answer.
            const int offset = args.at(0).toInt();
            if (offset < 0 || offset >= length)
                return reply(connection, message, {0});
            // A high surrogate directly followed by a low one is combined into the code point
            // above U+FFFF they form together. A lone surrogate, or the low half of a pair, is
            // returned as its own 16-bit unit.
            char32_t c = all.at(offset).unicode();
            if (QChar::isHighSurrogate(c) && offset + 1 < length && all.at(offset + 1).isLowSurrogate())
                c = QChar::surrogateToUcs4(all.at(offset), all.at(offset + 1));
            return reply(connection, message, {int(c)});
        }
        if (member == QLatin1String("GetCharacterCount"))
            return reply(connection, message, {length});

        // The calls that take or give a place.
        if (member == QLatin1String("GetCharacterExtents") || member == QLatin1String("GetRangeExtents")
            || member == QLatin1String("GetOffsetAtPoint") || member == QLatin1String("GetBoundedRanges")
            || member == QLatin1String("ScrollSubstringTo") || member == QLatin1String("ScrollSubstringToPoint")) {
            // Where the coordinate type sits. It is the last argument for most calls;
            // GetCharacterExtents (iu), for example, has it at index 1. ScrollSubstringToPoint
            // (iiuii) has it at index 2, and GetBoundedRanges (iiiiuuu) at index 4.
            const int at = member == QLatin1String("ScrollSubstringToPoint") ? 2 : int(args.size()) - 1;
            const int typeAt = member == QLatin1String("GetBoundedRanges") ? 4 : at;
            const std::optional<Coordinates> coordinates = coordinatesFromBus(args.at(typeAt).toUInt());
            if (!coordinates)
                return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("Unknown coordinate type"));
            const Placement placement = placementOf(iface, *coordinates);
            if (member == QLatin1String("GetCharacterExtents")) {
                const int offset = args.at(0).toInt();
                // An offset outside the text answers an all-zero box.
                const QRect r = offset >= 0 && offset < length ? toBus(text->characterRect(offset), placement)
                                                               : QRect(0, 0, 0, 0);
                return reply(connection, message, {r.x(), r.y(), r.width(), r.height()});
            }
            if (member == QLatin1String("GetRangeExtents")) {
                // Qt's range reaches one character past its end, into the next line when the range is a line.
                const zh::a11y::TextSpan s = zh::a11y::textRange(length, args.at(0).toInt(), args.at(1).toInt());
                // The union of every character box in the range. Characters with a null box are
                // skipped, and the union starts with the first box found.
                QRect range;
                bool any = false;
                for (int i = s.start; i < s.end; ++i) {
                    const QRect r = text->characterRect(i);
                    if (r.isNull())
                        continue;
                    range = any ? range.united(r) : r;
                    any = true;
                }
                // An empty range stands where its caret does, one line high: readers place an empty line by it.
                if (!any && s.start == s.end && s.start < length) {
                    const QRect r = text->characterRect(s.start);
                    range = QRect(r.x(), r.y(), 0, r.height());
                    any = !r.isNull();
                }
                // A range that found no box answers (-1, -1, 0, 0).
                range = any ? toBus(range, placement) : QRect(-1, -1, 0, 0);
                return reply(connection, message, {range.x(), range.y(), range.width(), range.height()});
            }
            // A point that cannot be mapped answers -1, and so does one that offsetAtPoint places
            // in no line.
            if (member == QLatin1String("GetOffsetAtPoint")) {
                const std::optional<QPoint> p = fromBus(args.at(0).toInt(), args.at(1).toInt(), placement);
                return reply(connection, message, {p ? text->offsetAtPoint(*p) : -1});
            }
            if (member == QLatin1String("GetBoundedRanges"))
                return boundedRanges(text, all, placement, message, connection);
            // ScrollSubstringTo and ScrollSubstringToPoint both answer false.
            return reply(connection, message, {false}); // nothing scrolls
        }
        // Static text: no caret to move, nothing to select.
        if (iface->state().readOnly
            && (member == QLatin1String("SetCaretOffset") || member == QLatin1String("AddSelection")
                || member == QLatin1String("RemoveSelection") || member == QLatin1String("SetSelection")))
            return reply(connection, message, {false});
        // The attribute calls: Qt's, at an offset of the text.
        if (member == QLatin1String("GetAttributeValue") || member == QLatin1String("GetAttributes")
            || member == QLatin1String("GetAttributeRun")) {
            // An offset may equal the length, the position after the last character. With 10
            // characters, offset 10 passes and offset 11 or -1 is refused.
            const int offset = args.at(0).toInt();
            if (offset < 0 || offset > length)
                return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("No offset %1").arg(offset));
        }
        // Caret, selection and attribute calls that pass the checks above go on to Qt.
        return handOn(message, connection);
    }

    // The runs of characters that lie in the box; along an axis with clipping, only those wholly inside it.
    static bool boundedRanges(QAccessibleTextInterface* text, const QString& all, const Placement& placement,
        const QDBusMessage& message, const QDBusConnection& connection)
    {
        // The box is given by x, y, width and height. Argument 4 is the coordinate type, already
        // decoded by the caller, and 5 and 6 are the clip types for x and y.
        const QVariantList args = message.arguments();
        const qint64 x = args.at(0).toInt(), y = args.at(1).toInt();
        const qint64 right = x + args.at(2).toInt(), bottom = y + args.at(3).toInt();
        const uint xClip = args.at(5).toUInt(), yClip = args.at(6).toUInt();
        // Without clipping, a character counts if its half-open span [lo, hi) overlaps [from, to).
        // Clipping a side demands the span lie within that side. Example: a box from 100 to 200
        // and a character from 95 to 105. With clip 0 it counts, since 105 > 100 and 95 < 200.
        // With clip 1 or 3 it does not, since 95 < 100.
        const auto inside = [](qint64 lo, qint64 hi, qint64 from, qint64 to, uint clip) {
            // AT-SPI's clip types: 0 none, 1 the minimum, 2 the maximum, 3 both.
            const bool clipMin = clip == 1 || clip == 3, clipMax = clip == 2 || clip == 3;
            return (clipMin ? lo >= from : hi > from) && (clipMax ? hi <= to : lo < to);
        };
        QList<TextRange> ranges;
        // Every character is tested in text order. Characters without a box (empty rectangles)
        // never count.
        for (int i = 0; i < int(all.size()); ++i) {
            const QRect r = toBus(text->characterRect(i), placement);
            const bool in = !r.isEmpty() && inside(r.left(), qint64(r.left()) + r.width(), x, right, xClip)
                && inside(r.top(), qint64(r.top()) + r.height(), y, bottom, yClip);
            if (!in)
                continue;
            // A character directly after the last run extends that run. Any gap starts a new one,
            // so a box that covers two separate parts of a line gives two ranges.
            if (!ranges.isEmpty() && ranges.last().end == i) {
                ranges.last().end = i + 1;
                ranges.last().text += all.at(i);
            } else {
                ranges.append({i, i + 1, QString(all.at(i))});
            }
        }
        return reply(connection, message, {QVariant::fromValue(ranges)});
    }

    // Objects with a value interface are left wholly to Qt. Otherwise the names, descriptions and
    // key bindings come from the object's own action interface, with Qt's press renamed for the
    // bus.
    bool handleAction(QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        QAccessibleActionInterface* actions = iface->actionInterface();
        // Qt adds the value's own steps to its actions: its names are Qt's to give.
        if (!actions || iface->valueInterface())
            return handOn(message, connection);
        // The same list that NActions counts, so index n here is the action NActions counts as the
        // n-th.
        const QStringList names = actions ? actions->actionNames() : QStringList();
        const QString member = message.member();
        if (member == QLatin1String("GetActions")) {
            QList<ActionEntry> entries;
            for (const QString& name : names)
                entries.append(
                    {actionBusName(name), actions->localizedActionDescription(name), keyBinding(iface, name)});
            return reply(connection, message, {QVariant::fromValue(entries)});
        }
        // The table guarantees that every member reaching here, except GetActions, takes a single
        // int index.
        const int index = message.arguments().at(0).toInt();
        // An index outside the list is refused before Qt or the action interface sees it.
        if (index < 0 || index >= names.size())
            return refuse(connection, message, QDBusError::InvalidArgs, QStringLiteral("No action %1").arg(index));
        const QString& name = names.at(index);
        if (member == QLatin1String("GetName"))
            return reply(connection, message, {actionBusName(name)});
        if (member == QLatin1String("GetLocalizedName"))
            return reply(connection, message, {actions->localizedActionName(name)});
        if (member == QLatin1String("GetDescription"))
            return reply(connection, message, {actions->localizedActionDescription(name)});
        if (member == QLatin1String("GetKeyBinding"))
            return reply(connection, message, {keyBinding(iface, name)});
        return handOn(message, connection); // DoAction: Qt's, with an index it has
    }

    // The first of the action's own key bindings. Without any, it falls back to the object's
    // accelerator text. It is called only where an action interface exists.
    static QString keyBinding(QAccessibleInterface* iface, const QString& name)
    {
        const QStringList keys = iface->actionInterface()->keyBindingsForAction(name);
        return keys.isEmpty() ? iface->text(QAccessible::Accelerator) : keys.first();
    }

    // QPointers, so a tree that is destroyed reads as null instead of dangling.
    QPointer<QDBusVirtualObject> m_qtTree;
    QPointer<QDBusVirtualObject> m_next;
    // -1 until a Set of Application.Id gives a number.
    int m_applicationId = -1;
};

} // namespace

// Gives Qt's own tree whether or not the guard is in front of it. A guard answers with the tree it
// wraps, anything else is cast as it stands, and nothing registered gives null.
QDBusVirtualObject* platformTree(const QDBusConnection& bus)
{
    QObject* at = bus.objectRegisteredAt(TreePath);
    if (auto* guard = dynamic_cast<AtSpiGuard*>(at))
        return guard->qtTree();
    return qobject_cast<QDBusVirtualObject*>(at);
}

// Repeat calls find the guard already in place and at most change its next object. A first call
// wraps only an object whose class is Qt's adaptor. It swaps registrations so that calls on
// TreePath and every path below it reach the guard.
bool guardPlatformTree(QDBusVirtualObject* layer)
{
    QDBusConnection bus(BusName);
    // Without a connection there is nothing to guard, and the call reports false.
    if (!bus.isConnected())
        return false;
    QObject* at = bus.objectRegisteredAt(TreePath);
    if (auto* guard = dynamic_cast<AtSpiGuard*>(at)) {
        if (layer)
            guard->setNext(layer);
        return true;
    }
    auto* qtTree = qobject_cast<QDBusVirtualObject*>(at);
    // Anything other than Qt's adaptor, or nothing at all, is left where it is.
    if (!qtTree || qstrcmp(qtTree->metaObject()->className(), QtTreeClass) != 0)
        return false;
    // Parented to Qt's tree, so the guard is destroyed along with that tree.
    auto* guard = new AtSpiGuard(qtTree, qtTree);
    if (layer)
        guard->setNext(layer);
    // UnregisterTree takes down TreePath and all its sub-paths. SubPath registration below then
    // routes every path beneath TreePath to the guard.
    bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);
    if (!bus.registerVirtualObject(TreePath, guard, QDBusConnection::SubPath)) {
        // Registering the guard failed, so Qt's tree is put back and the bus keeps answering,
        // unguarded.
        bus.registerVirtualObject(TreePath, qtTree, QDBusConnection::SubPath);
        delete guard;
        qWarning("zorvane-help: the accessibility bus is not guarded: %s could not be registered again",
            qPrintable(TreePath));
        return false;
    }
    return true;
}

namespace {

// Qt turns its bridge on when an assistive technology appears, and registers its tree right after.
class GuardActivation : public QAccessible::ActivationObserver
{
public:
    // The guard is queued for the next turn of the event loop, so the tree Qt registers right
    // after this call is in place when guardPlatformTree looks for it. Turning off does nothing
    // here.
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, qApp, [] { guardPlatformTree(); });
    }
};

} // namespace

void installBusGuard()
{
    // Static, so the observer QAccessible keeps a pointer to lives as long as the program does. If
    // accessibility is already active no change will come, so the guard is put in place at once.
    static GuardActivation activation;
    QAccessible::installActivationObserver(&activation);
    if (QAccessible::isActive())
        guardPlatformTree();
}
