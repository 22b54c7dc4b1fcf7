// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// AT-SPI: Qt 6.4 answers every call on its accessibles through one D-Bus object tree on the accessibility
// bus, and knows no Selection interface. Once that tree is up, it is put behind one of ours that answers
// Selection (and lists it among the interfaces) for accessibles that have an AccessibleSelection, an action's
// standard and localized names, each object's locale, and range extents, and hands every other call on to
// Qt's. Of the events, a child's QAccessible::Selection also becomes the container's selection-changed event,
// which Qt does not send; a show or hide also changes `visible`, which screen readers keep apart from
// `showing`; and objects the tree does not list send nothing.
//
// All this leans on how Qt 6.4 builds its bridge inside: the connection's name, the tree's path and class, and
// the list of interfaces copied below. The build takes this file for Qt 6.4 alone (a11y/CMakeLists.txt), and at
// run time the tree is wrapped only once it is found as that Qt registers it; otherwise Qt's bridge is left as
// it is, and screen readers get Qt's plain view.

#include "BridgeGaps.h"

#include "Accessibility.h"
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

// Where Qt's bridge keeps its connection and its accessibles, and the class of its tree (Qt 6.4's atspiadaptor).
const QString BusName = QStringLiteral("a11y");
const char QtTreeClass[] = "AtSpiAdaptor";
const QString TreePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString NullPath = QStringLiteral("/org/a11y/atspi/null");

const QString SelectionInterface = QStringLiteral("org.a11y.atspi.Selection");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ActionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString EventObjectInterface = QStringLiteral("org.a11y.atspi.Event.Object");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString ComponentInterface = QStringLiteral("org.a11y.atspi.Component");

constexpr uint WindowCoordinates = 1; // AT-SPI's coordinate types: 0 the screen's, 1 the window's

// Layout pixels and the screen's, for the window an accessible is in: Qt scales a screen's places about its corner,
// and a window's about its own.
class Scale
{
public:
    explicit Scale(QAccessibleInterface* iface)
    {
        if (QWindow* window = iface->window()) {
            m_ratio = window->devicePixelRatio();
            if (window->screen())
                m_origin = window->screen()->geometry().topLeft();
        }
    }

    bool dense() const { return !qFuzzyCompare(m_ratio, 1); }

    // Each edge where it is drawn, so that neighbours meet as they do on the screen.
    QRect toScreen(QRect r, uint coordinates) const
    {
        const QPoint origin = coordinates == WindowCoordinates ? QPoint() : m_origin;
        const auto edge = [this](int v, int o) { return o + qRound((v - o) * m_ratio); };
        const int left = edge(r.x(), origin.x()), top = edge(r.y(), origin.y());
        return QRect(left, top, edge(r.x() + r.width(), origin.x()) - left, edge(r.y() + r.height(), origin.y()) - top);
    }

    QPoint fromScreen(QPoint p, uint coordinates) const
    {
        const QPoint origin = coordinates == WindowCoordinates ? QPoint() : m_origin;
        return origin + QPoint(qFloor((p.x() - origin.x()) / m_ratio), qFloor((p.y() - origin.y()) / m_ratio));
    }

private:
    qreal m_ratio = 1;
    QPoint m_origin;
};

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
            if (handleActionName(iface, message, connection) || handleLocale(iface, message, connection)
                || handleRangeExtents(iface, message, connection) || handleScreenPixels(iface, message, connection))
                return true;
        }
        return m_qtTree && m_qtTree->handleMessage(message, connection);
    }

private:
    static bool reply(const QDBusConnection& connection, const QDBusMessage& message, const QVariant& value)
    {
        return connection.send(message.createReply(value));
    }

    // Qt names the action by its own names ("Press"); AT-SPI clients look for the standard lower-case ones.
    static bool handleActionName(
        QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        QAccessibleActionInterface* actions = iface->actionInterface();
        const QString member = message.member();
        if (!actions || iface->valueInterface() || message.interface() != ActionInterface
            || (member != QLatin1String("GetLocalizedName") && member != QLatin1String("GetName"))
            || message.arguments().isEmpty())
            return false;
        const QStringList names = actions->actionNames();
        const int index = message.arguments().at(0).toInt();
        if (index < 0 || index >= names.size())
            return false;
        const QString& name = names.at(index);
        if (member == QLatin1String("GetLocalizedName"))
            return reply(connection, message, actions->localizedActionName(name));
        return reply(
            connection, message, name == QAccessibleActionInterface::pressAction() ? QStringLiteral("press") : name);
    }

    // The Locale property: the language the object's name is in.
    static bool handleLocale(
        QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        const QVariantList args = message.arguments();
        if (message.interface() != PropertiesInterface || message.member() != QLatin1String("Get") || args.size() < 2
            || args.at(0).toString() != AccessibleInterface || args.at(1).toString() != QLatin1String("Locale"))
            return false;
        // The application speaks the language of its window, not of its program name.
        QAccessibleInterface* named
            = iface->role() == QAccessible::Application && iface->childCount() > 0 ? iface->child(0) : iface;
        const QString language = languageOf(named);
        return reply(connection, message, QVariant::fromValue(QDBusVariant(language)));
    }

    // Qt's range reaches one character past its end, into the next line when the range is a line.
    static bool handleRangeExtents(
        QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        QAccessibleTextInterface* text = iface->textInterface();
        const QVariantList args = message.arguments();
        if (!text || message.interface() != TextInterface || message.member() != QLatin1String("GetRangeExtents")
            || args.size() < 3)
            return false;
        const int start = args.at(0).toInt();
        int end = args.at(1).toInt();
        if (end < 0)
            end = text->characterCount();
        QRect range;
        bool any = false;
        for (int i = std::max(start, 0); i < std::min(end, text->characterCount()); ++i) {
            const QRect r = text->characterRect(i);
            if (r.isNull())
                continue;
            range = any ? range.united(r) : r;
            any = true;
        }
        range = any ? placed(iface, range, args.at(2).toUInt()) : QRect(-1, -1, 0, 0);
        QDBusMessage answer = message.createReply();
        answer << range.x() << range.y() << range.width() << range.height();
        return connection.send(answer);
    }

    // The calls that take or give a place, answered here in the screen's pixels where the window is dense; Qt's
    // bridge answers the rest, and these too where layout and screen pixels are the same.
    static bool handleScreenPixels(
        QAccessibleInterface* iface, const QDBusMessage& message, const QDBusConnection& connection)
    {
        const Scale scale(iface);
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (!scale.dense())
            return false;
        const auto send = [&](const QVariantList& values) {
            QDBusMessage answer = message.createReply();
            for (const QVariant& value : values)
                answer << value;
            return connection.send(answer);
        };
        const auto point = [&](int x, int y, uint coordinates) {
            const QPoint p = scale.fromScreen(QPoint(x, y), coordinates);
            return coordinates == WindowCoordinates ? p + windowOrigin(iface) : p;
        };

        if (message.interface() == ComponentInterface) {
            if (member == QLatin1String("GetExtents") && args.size() == 1)
                return reply(
                    connection, message, QVariant::fromValue(placed(iface, iface->rect(), args.at(0).toUInt())));
            if (member == QLatin1String("GetPosition") && args.size() == 1) {
                const QRect r = placed(iface, iface->rect(), args.at(0).toUInt());
                return send({r.x(), r.y()});
            }
            if (member == QLatin1String("GetSize") && args.isEmpty()) {
                const QRect r = placed(iface, iface->rect(), 0);
                return send({r.width(), r.height()});
            }
            if (args.size() != 3)
                return false;
            const QPoint at = point(args.at(0).toInt(), args.at(1).toInt(), args.at(2).toUInt());
            if (member == QLatin1String("Contains"))
                return reply(connection, message, iface->rect().contains(at));
            if (member == QLatin1String("GetAccessibleAtPoint")) {
                // The innermost object there, as Qt's bridge finds it.
                QAccessibleInterface* found = nullptr;
                for (QAccessibleInterface* child = iface->childAt(at.x(), at.y()); child;
                     child = child->childAt(at.x(), at.y()))
                    found = child;
                return reply(connection, message, reference(connection, pathOf(found)));
            }
            return false;
        }
        QAccessibleTextInterface* text = iface->textInterface();
        if (!text || message.interface() != TextInterface)
            return false;
        if (member == QLatin1String("GetCharacterExtents") && args.size() == 2) {
            const QRect r = placed(iface, text->characterRect(args.at(0).toInt()), args.at(1).toUInt());
            return send({r.x(), r.y(), r.width(), r.height()});
        }
        if (member == QLatin1String("GetOffsetAtPoint") && args.size() == 3)
            return reply(connection, message,
                text->offsetAtPoint(point(args.at(0).toInt(), args.at(1).toInt(), args.at(2).toUInt())));
        return false;
    }

    // A rectangle of `iface` in layout pixels, as AT-SPI asks for it: in the screen's pixels, about the screen's or
    // the window's corner.
    static QRect placed(QAccessibleInterface* iface, QRect r, uint coordinates)
    {
        if (coordinates == WindowCoordinates)
            r.translate(-windowOrigin(iface));
        return Scale(iface).toScreen(r, coordinates);
    }

    static QPoint windowOrigin(QAccessibleInterface* iface)
    {
        for (QAccessibleInterface* up = iface; up; up = up->parent())
            if (up->parent() && up->parent()->role() == QAccessible::Application)
                return up->rect().topLeft();
        return QPoint();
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
    qWarning("zorvane-help: screen readers get Qt's own accessibility tree (%s), without the tab list's selection, "
             "the languages and the action names added here",
        qPrintable(why));
}

} // namespace

// Puts Qt's tree behind ours, once Qt has registered it; does nothing a second time.
bool wrapPlatformTree()
{
    if (fenced)
        return false;
    QDBusConnection bus(BusName);
    if (!bus.isConnected()) {
        standAside(QStringLiteral("Qt's connection \"%1\" to the accessibility bus is not there").arg(BusName));
        return false;
    }
    auto* qtTree = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(TreePath));
    if (dynamic_cast<GapTree*>(qtTree))
        return true;
    if (const QString why = unlikeQtTree(qtTree); !why.isEmpty()) {
        standAside(why);
        return false;
    }
    auto* ours = new GapTree(qtTree, qtTree);
    bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);
    if (!bus.registerVirtualObject(TreePath, ours, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(TreePath, qtTree, QDBusConnection::SubPath);
        delete ours;
        standAside(QStringLiteral("%1 could not be registered again").arg(TreePath));
        return false;
    }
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
