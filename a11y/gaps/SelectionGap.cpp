// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt 6.4 knows no selection interface (QAccessibleSelectionInterface came with 6.5): the tab list's own copy
// (AccessibleSelection.h) is answered here as AT-SPI's Selection, listed among the object's interfaces, and a
// child's QAccessible::Selection also becomes the container's selection-changed event. Built for Qt 6.4 alone.

#include "AccessibleSelection.h"
#include "AtSpiGaps.h"
#include "AtSpiGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>

namespace {

using namespace zh::a11y::atspi;

// The interface name that selects which calls handleSelection answers; it is also appended to the
// GetInterfaces reply.
const QString SelectionInterface = QStringLiteral("org.a11y.atspi.Selection");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

// Appended to Qt's introspection only for accessibles with a selection, so that only they declare
// the Selection methods that handleSelection answers.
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

// Qt's own list for this accessible, without Selection. Copied from Qt 6.4.2 (AtSpiAdaptor::accessibleInterfaces
// in src/gui/accessible/linux/atspiadaptor.cpp) as far as it reaches the accessibles that have a selection here
// and the application.
QStringList qtInterfacesOf(QAccessibleInterface* iface)
{
    // The Accessible interface comes first for every accessible; each entry after it depends on
    // what the accessible answers.
    QStringList list{AccessibleInterface};
    // A widget lists Component even when its rect is empty.
    if (!iface->rect().isEmpty() || (iface->object() && iface->object()->isWidgetType()))
        list << QStringLiteral("org.a11y.atspi.Component");
    // A value interface alone is enough to list Action as well.
    if (iface->actionInterface() || iface->valueInterface())
        list << QStringLiteral("org.a11y.atspi.Action");
    if (iface->textInterface())
        list << QStringLiteral("org.a11y.atspi.Text");
    if (iface->editableTextInterface())
        list << QStringLiteral("org.a11y.atspi.EditableText");
    if (iface->valueInterface())
        list << QStringLiteral("org.a11y.atspi.Value");
    if (iface->tableInterface())
        list << QStringLiteral("org.a11y.atspi.Table");
    return list;
}

// Sits in front of Qt's tree (m_next). For an accessible with a selection it answers GetInterfaces
// and the Selection calls itself. It passes every other message, and every message it leaves
// unanswered, on to Qt's tree.
class SelectionTree : public QDBusVirtualObject
{
public:
    SelectionTree(QDBusVirtualObject* next, QObject* parent)
        : QDBusVirtualObject(parent)
        , m_next(next)
    { }

    QString introspect(const QString& path) const override
    {
        // Qt's introspection comes first; once Qt's tree is gone, only the Selection part, if any,
        // remains.
        QString xml = m_next ? m_next->introspect(path) : QString();
        if (QAccessibleInterface* iface = accessibleAt(path); iface && accessibleSelection(iface))
            xml += SelectionIntrospection;
        return xml;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // A path with no accessible, or an invalid one, goes straight to Qt's tree.
        QAccessibleInterface* iface = accessibleAt(message.path());
        if (iface && iface->isValid()) {
            if (AccessibleSelection* selection = accessibleSelection(iface);
                selection && handleSelection(iface, selection, message, connection))
                return true;
        }
        // Reached also when handleSelection declines; with Qt's tree destroyed, the message counts
        // as unhandled.
        return m_next && m_next->handleMessage(message, connection);
    }

private:
    // Returns whether the reply was sent; a failed send counts as unhandled, so the message then
    // goes on to Qt's tree.
    static bool reply(const QDBusConnection& connection, const QDBusMessage& message, const QVariant& value)
    {
        return connection.send(message.createReply(value));
    }

    static bool handleSelection(QAccessibleInterface* iface, AccessibleSelection* selection,
        const QDBusMessage& message, const QDBusConnection& connection)
    {
        const QVariantList args = message.arguments();
        const QString member = message.member();
        // Only GetInterfaces is taken from the Accessible interface, to add Selection to Qt's
        // list; its other members go to Qt.
        if (message.interface() == AccessibleInterface)
            return member == QLatin1String("GetInterfaces")
                && reply(connection, message, qtInterfacesOf(iface) << SelectionInterface);
        if (message.interface() != SelectionInterface)
            return false;

        // The guard let through only calls with their arguments.
        const int index = args.isEmpty() ? -1 : args.at(0).toInt();
        // Looked up for every member, even those without a child index. SelectAll and
        // ClearSelection carry no arguments, so index is -1 there. Each member that uses the child
        // checks it for null first.
        QAccessibleInterface* child = iface->child(index);
        if (member == QLatin1String("GetSelectedChild"))
            return reply(connection, message, reference(connection, pathOf(selection->selectedItem(index))));
        if (member == QLatin1String("SelectChild"))
            return reply(connection, message, child && selection->select(child));
        if (member == QLatin1String("DeselectChild"))
            return reply(connection, message, child && selection->unselect(child));
        // Like GetSelectedChild, the index counts selected items; an index past them replies
        // false.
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
        // An unknown Selection member is left to Qt's tree.
        return false;
    }

    // Guarded so that calls stop reaching Qt's tree once that object is destroyed.
    QPointer<QDBusVirtualObject> m_next;
};

QDBusVirtualObject* wrap(QDBusVirtualObject* next)
{
    // Parented to Qt's tree, so the wrapper is destroyed with it.
    return new SelectionTree(next, next);
}

// Whether Qt's tree lists for the application what the copy of its list gives it.
QString unlike(QDBusVirtualObject* qtTree)
{
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
    const QString xml = qtTree->introspect(RootPath);
    // Each interface the copied list gives the application must appear in Qt's introspection of
    // the root path. The first one missing is returned as the message; an empty string means they
    // all agree.
    for (const QString& name : qtInterfacesOf(root))
        if (!xml.contains(QStringLiteral("<interface name=\"%1\"").arg(name)))
            return QStringLiteral("the application's accessible does not list %1").arg(name);
    return QString();
}

void after(QAccessibleEvent* event)
{
    // Only a child's Selection event is turned into the container's event; SelectionAdd and
    // SelectionRemove are not.
    if (event->type() != QAccessible::Selection)
        return;
    QAccessibleInterface* item = event->accessibleInterface();
    // Sent on the container's path with an empty detail and 0, and only when the child's parent
    // has a selection.
    if (QAccessibleInterface* container = item ? item->parent() : nullptr; container && accessibleSelection(container))
        sendObjectEvent(pathOf(container), QStringLiteral("SelectionChanged"), QString(), 0);
}

} // namespace

extern const zh::a11y::atspi::Gap selectionGap{"the tab list's selection", nullptr, after, wrap, unlike};
