// AT-SPI: Qt 6.4 answers every call on its accessibles through one D-Bus object tree on the accessibility
// bus, and knows no Selection interface. Once that tree is up, it is put behind one of ours that answers
// Selection (and lists it among the interfaces) for accessibles that have an AccessibleSelection, and an
// action's localized name, and hands every other call on to Qt's. A child's QAccessible::Selection event
// also becomes the container's selection-changed event, which Qt does not send either.

#include "BridgeGaps.h"

#include "AccessibleSelection.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>

namespace {

// Where Qt's bridge keeps its connection and its accessibles.
const QString BusName = QStringLiteral("a11y");
const QString TreePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString NullPath = QStringLiteral("/org/a11y/atspi/null");

const QString SelectionInterface = QStringLiteral("org.a11y.atspi.Selection");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ActionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString EventObjectInterface = QStringLiteral("org.a11y.atspi.Event.Object");

const QLatin1String SelectionIntrospection(R"xml(  <interface name="org.a11y.atspi.Selection">
    <property name="NSelectedChildren" type="i" access="read"/>
    <method name="GetSelectedChild"><arg direction="in" name="selectedChildIndex" type="i"/><arg direction="out" type="(so)"/></method>
    <method name="SelectChild"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
    <method name="DeselectSelectedChild"><arg direction="in" name="selectedChildIndex" type="i"/><arg direction="out" type="b"/></method>
    <method name="IsChildSelected"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
    <method name="SelectAll"><arg direction="out" type="b"/></method>
    <method name="ClearSelection"><arg direction="out" type="b"/></method>
    <method name="DeselectChild"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
  </interface>
)xml");

QAccessibleInterface* accessibleAt(const QString& path)
{
    if (path == RootPath)
        return QAccessible::queryAccessibleInterface(qApp);
    if (!path.startsWith(TreePath + QLatin1Char('/')))
        return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(TreePath.size() + 1).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

QString pathOf(QAccessibleInterface* iface)
{
    if (!iface || !iface->isValid())
        return NullPath;
    if (iface->role() == QAccessible::Application)
        return RootPath;
    return TreePath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(iface));
}

// An AT-SPI object reference: the bus name and the path of an accessible.
QVariant reference(const QDBusConnection& connection, const QString& path)
{
    QDBusArgument arg;
    arg.beginStructure();
    arg << connection.baseService() << QDBusObjectPath(path);
    arg.endStructure();
    return QVariant::fromValue(arg);
}

// Qt's own list for this accessible, and Selection.
QStringList interfacesOf(QAccessibleInterface* iface)
{
    QStringList list{AccessibleInterface};
    if (!iface->rect().isEmpty() || (iface->object() && iface->object()->isWidgetType()))
        list << QStringLiteral("org.a11y.atspi.Component");
    if (iface->actionInterface() || iface->valueInterface())
        list << ActionInterface;
    if (iface->textInterface())
        list << QStringLiteral("org.a11y.atspi.Text");
    if (iface->editableTextInterface())
        list << QStringLiteral("org.a11y.atspi.EditableText");
    if (iface->valueInterface())
        list << QStringLiteral("org.a11y.atspi.Value");
    if (iface->tableInterface())
        list << QStringLiteral("org.a11y.atspi.Table");
    list << SelectionInterface;
    return list;
}

class GapTree : public QDBusVirtualObject
{
public:
    GapTree(QDBusVirtualObject* qtTree, QObject* parent)
        : QDBusVirtualObject(parent)
        , m_qtTree(qtTree)
    { }

    QString introspect(const QString& path) const override
    {
        QString xml = m_qtTree ? m_qtTree->introspect(path) : QString();
        if (QAccessibleInterface* iface = accessibleAt(path); iface && accessibleSelection(iface))
            xml += SelectionIntrospection;
        return xml;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QAccessibleInterface* iface = accessibleAt(message.path());
        if (iface && iface->isValid()) {
            if (AccessibleSelection* selection = accessibleSelection(iface);
                selection && handleSelection(iface, selection, message, connection))
                return true;
            if (handleLocalizedName(iface, message, connection))
                return true;
        }
        return m_qtTree && m_qtTree->handleMessage(message, connection);
    }

private:
    static bool reply(const QDBusConnection& connection, const QDBusMessage& message, const QVariant& value)
    {
        return connection.send(message.createReply(value));
    }

    static bool handleLocalizedName(
        QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        QAccessibleActionInterface* actions = iface->actionInterface();
        if (!actions || iface->valueInterface() || message.interface() != ActionInterface
            || message.member() != QLatin1String("GetLocalizedName") || message.arguments().isEmpty())
            return false;
        const QStringList names = actions->actionNames();
        const int index = message.arguments().at(0).toInt();
        if (index < 0 || index >= names.size())
            return false;
        return reply(connection, message, actions->localizedActionName(names.at(index)));
    }

    bool handleSelection(QAccessibleInterface* iface, AccessibleSelection* selection, const QDBusMessage& message,
        const QDBusConnection& connection)
    {
        const QVariantList args = message.arguments();
        const QString member = message.member();
        if (message.interface() == AccessibleInterface)
            return member == QLatin1String("GetInterfaces") && reply(connection, message, interfacesOf(iface));
        if (message.interface() == PropertiesInterface) {
            if (args.size() < 2 || args.at(0).toString() != SelectionInterface
                || args.at(1).toString() != QLatin1String("NSelectedChildren"))
                return false;
            return member == QLatin1String("Get")
                && reply(connection, message, QVariant::fromValue(QDBusVariant(selection->selectedItemCount())));
        }
        if (message.interface() != SelectionInterface)
            return false;

        const int index = args.isEmpty() ? -1 : args.at(0).toInt();
        QAccessibleInterface* child = iface->child(index);
        if (member == QLatin1String("GetSelectedChild"))
            return reply(connection, message, reference(connection, pathOf(selection->selectedItem(index))));
        if (member == QLatin1String("SelectChild"))
            return reply(connection, message, child && selection->select(child));
        if (member == QLatin1String("DeselectChild"))
            return reply(connection, message, child && selection->unselect(child));
        if (member == QLatin1String("DeselectSelectedChild")) {
            QAccessibleInterface* selected = selection->selectedItem(index);
            return reply(connection, message, selected && selection->unselect(selected));
        }
        if (member == QLatin1String("IsChildSelected"))
            return reply(connection, message, child && selection->isSelected(child));
        if (member == QLatin1String("SelectAll"))
            return reply(connection, message, selection->selectAll());
        if (member == QLatin1String("ClearSelection"))
            return reply(connection, message, selection->clear());
        return false;
    }

    QPointer<QDBusVirtualObject> m_qtTree;
};

// Puts Qt's tree behind ours, once Qt has registered it; does nothing before that or a second time.
void wrapQtTree()
{
    QDBusConnection bus(BusName);
    if (!bus.isConnected())
        return;
    auto* qtTree = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(TreePath));
    if (!qtTree || dynamic_cast<GapTree*>(qtTree))
        return;
    auto* ours = new GapTree(qtTree, qtTree);
    bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);
    if (!bus.registerVirtualObject(TreePath, ours, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(TreePath, qtTree, QDBusConnection::SubPath);
        delete ours;
    }
}

void sendSelectionChanged(QAccessibleInterface* container)
{
    QDBusConnection bus(BusName);
    if (!bus.isConnected())
        return;
    const QString path = pathOf(container);
    QDBusMessage signal = QDBusMessage::createSignal(path, EventObjectInterface, QStringLiteral("SelectionChanged"));
    // The event's detail, its two numbers and its value, then the application it comes from.
    signal << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(0)) << reference(bus, RootPath);
    bus.send(signal);
}

QAccessible::UpdateHandler nextHandler = nullptr; // whoever handled updates before us; none: Qt's bridge

void onAccessibilityUpdate(QAccessibleEvent* event);

// Qt hands an update to its bridge only while no handler is installed.
void forward(QAccessibleEvent* event)
{
    if (nextHandler) {
        nextHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(onAccessibilityUpdate);
}

// Every update goes on as before; a child's selection then also tells its container's listeners.
void onAccessibilityUpdate(QAccessibleEvent* event)
{
    forward(event);
    if (event->type() != QAccessible::Selection)
        return;
    QAccessibleInterface* item = event->accessibleInterface();
    QAccessibleInterface* container = item ? item->parent() : nullptr;
    if (container && accessibleSelection(container))
        sendSelectionChanged(container);
}

// Qt turns its bridge on when an assistive technology appears, and registers its tree right after.
class Activation : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, qApp, wrapQtTree);
    }
};

} // namespace

void installBridgeGaps()
{
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
    nextHandler = QAccessible::installUpdateHandler(onAccessibilityUpdate);
    // Until then there is no tree, and no D-Bus to ask.
    if (QAccessible::isActive())
        wrapQtTree();
}
