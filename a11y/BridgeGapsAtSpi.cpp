// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// AT-SPI: Qt 6.4 answers every call on its accessibles through one D-Bus object tree on the accessibility
// bus, and knows no Selection interface. Once that tree is up, one of ours goes between it and the guard
// (AtSpiGuard.h), which checks every call before either tree sees it: ours answers Selection (and lists it among
// the interfaces) for accessibles that have an AccessibleSelection, and hands every other call on to Qt's. Of
// the events, a child's QAccessible::Selection also becomes the container's selection-changed event, which Qt
// does not send; a show or hide also changes `visible`, which screen readers keep apart from `showing`; and
// objects the tree does not list send nothing.
//
// All this leans on how Qt 6.4 builds its bridge inside: the connection's name, the tree's path and class, and
// the list of interfaces copied below. The build takes this file for Qt 6.4 alone (a11y/CMakeLists.txt), and at
// run time the tree is wrapped only once it is found as that Qt registers it; otherwise Qt's bridge is left as
// it is, guarded, and screen readers get Qt's plain view.

#include "BridgeGaps.h"

#include "AtSpiGuard.h"

#include "AccessibleSelection.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace {

using namespace zh::a11y::atspi;

// The class of Qt 6.4's tree (atspiadaptor.cpp).
const char QtTreeClass[] = "AtSpiAdaptor";

const QString SelectionInterface = QStringLiteral("org.a11y.atspi.Selection");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ActionInterface = QStringLiteral("org.a11y.atspi.Action");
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

// Qt's own list for this accessible, and Selection. Copied from Qt 6.4.2 (AtSpiAdaptor::accessibleInterfaces in
// src/gui/accessible/linux/atspiadaptor.cpp) as far as it reaches the accessibles that have a selection here and
// the application; the build takes this file for Qt 6.4 alone.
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
        }
        return m_qtTree && m_qtTree->handleMessage(message, connection);
    }

private:
    static bool reply(const QDBusConnection& connection, const QDBusMessage& message, const QVariant& value)
    {
        return connection.send(message.createReply(value));
    }

    bool handleSelection(QAccessibleInterface* iface, AccessibleSelection* selection, const QDBusMessage& message,
        const QDBusConnection& connection)
    {
        const QVariantList args = message.arguments();
        const QString member = message.member();
        if (message.interface() == AccessibleInterface)
            return member == QLatin1String("GetInterfaces") && reply(connection, message, interfacesOf(iface));
        if (message.interface() != SelectionInterface)
            return false;

        // The guard let through only calls with their arguments.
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

// Whether `tree` is Qt 6.4's tree of accessibles as this file knows it: of that class, and introspecting the
// application with the interfaces this file's copy of the list gives it. Empty when it is; otherwise what differs.
QString unlikeQtTree(QDBusVirtualObject* tree)
{
    if (!tree)
        return QStringLiteral("nothing is registered at %1").arg(TreePath);
    if (qstrcmp(tree->metaObject()->className(), QtTreeClass) != 0)
        return QStringLiteral("%1 is %2, not Qt's %3").arg(TreePath, tree->metaObject()->className(), QtTreeClass);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
    const QString xml = tree->introspect(RootPath);
    QStringList listed = interfacesOf(root);
    listed.removeOne(SelectionInterface);
    for (const QString& name : listed)
        if (!xml.contains(QStringLiteral("<interface name=\"%1\"").arg(name)))
            return QStringLiteral("the application's accessible does not list %1").arg(name);
    return QString();
}

QAccessible::UpdateHandler nextHandler = nullptr; // whoever handled updates before us; none: Qt's bridge
bool fenced = false; // Qt's bridge was not as known here: it is left alone from then on

// Qt's bridge as it is: updates go straight to it again, and this file sends nothing of its own.
void standAside(const QString& why)
{
    fenced = true;
    QAccessible::installUpdateHandler(nextHandler);
    qWarning("zorvane-help: screen readers get Qt's own accessibility tree (%s), without the tab list's selection "
             "and the events added here",
        qPrintable(why));
}

} // namespace

static QPointer<QDBusVirtualObject> gaps; // ours, once made: behind the guard, in front of Qt's tree

// Puts Qt's tree behind ours, once Qt has registered it, and the guard in front of both; does nothing a second
// time. When the gaps stand aside, the guard still stands in front of Qt's tree where it is Qt's.
bool wrapPlatformTree()
{
    if (fenced)
        return false;
    QDBusConnection bus(BusName);
    if (!bus.isConnected()) {
        standAside(QStringLiteral("Qt's connection \"%1\" to the accessibility bus is not there").arg(BusName));
        return false;
    }
    QDBusVirtualObject* qtTree = platformTree(bus);
    if (gaps && qtTree && gaps->parent() == qtTree && guardPlatformTree(gaps))
        return true;
    if (const QString why = unlikeQtTree(qtTree); !why.isEmpty()) {
        standAside(why);
        guardPlatformTree();
        return false;
    }
    auto* ours = new GapTree(qtTree, qtTree);
    if (!guardPlatformTree(ours)) {
        delete ours;
        standAside(QStringLiteral("%1 could not be registered again").arg(TreePath));
        return false;
    }
    gaps = ours;
    return true;
}

namespace {

void sendSignal(const QString& path, const QString& member, const QString& detail, int detail1)
{
    QDBusConnection bus(BusName);
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(path, EventObjectInterface, member);
    // The event's detail, its two numbers and its value, then the application it comes from.
    signal << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(0)) << reference(bus, RootPath);
    bus.send(signal);
}

void sendSelectionChanged(QAccessibleInterface* container)
{
    sendSignal(pathOf(container), QStringLiteral("SelectionChanged"), QString(), 0);
}

void sendStateChanged(QAccessibleInterface* iface, const QString& state, bool on)
{
    sendSignal(pathOf(iface), QStringLiteral("StateChanged"), state, on ? 1 : 0);
}

// Whether the object is one its parent lists: the others (the page's backdrop, a block heard within another's
// line) are not in the tree, and their news would only mislead.
bool listed(QAccessibleInterface* iface)
{
    QAccessibleInterface* parent = iface ? iface->parent() : nullptr;
    return !parent || parent->indexOfChild(iface) >= 0;
}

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
    if (!fenced)
        QAccessible::installUpdateHandler(onAccessibilityUpdate);
}

// Every update of a listed object goes on as before, and what Qt leaves out follows it.
void onAccessibilityUpdate(QAccessibleEvent* event)
{
    QAccessibleInterface* item = event->accessibleInterface();
    if (item && !listed(item))
        return;
    forward(event);
    if (!item)
        return;
    switch (event->type()) {
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
        sendStateChanged(item, QStringLiteral("visible"), event->type() == QAccessible::ObjectShow);
        break;
    case QAccessible::Selection:
        if (QAccessibleInterface* container = item->parent(); container && accessibleSelection(container))
            sendSelectionChanged(container);
        break;
    default:
        break;
    }
}

// Qt turns its bridge on when an assistive technology appears, and registers its tree right after.
// The bridge reaches the accessibility bus a moment after start-up; a window that became active before then
// told nobody, and a screen reader would not know the viewer is in front. Told again once the bridge is up.
void announceActiveWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent event(window, active);
    QAccessible::updateAccessibility(&event);
}

class Activation : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, qApp, [] {
                wrapPlatformTree();
                announceActiveWindow();
            });
    }
};

} // namespace

zh::a11y::BridgeKind platformBridgeKind()
{
    return zh::a11y::BridgeKind::AtSpi;
}

void installBridgeGaps()
{
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
    nextHandler = QAccessible::installUpdateHandler(onAccessibilityUpdate);
    // Until then there is no tree, and no D-Bus to ask.
    if (QAccessible::isActive())
        wrapPlatformTree();
}
