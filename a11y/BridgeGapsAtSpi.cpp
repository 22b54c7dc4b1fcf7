// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// AT-SPI: what Qt's bridge leaves out is filled by small pieces, one per gap, each built only for the Qt versions
// that lack it (AtSpiGaps.h, a11y/CMakeLists.txt). This file hands them their share: every update of an object the
// tree lists goes to each piece before and after Qt's bridge (objects it does not list send nothing), and once
// Qt's tree is up, the pieces that answer calls go between it and the guard (AtSpiGuard.h), which checks every
// call before any of them sees it.
//
// The pieces lean on how Qt builds its bridge inside: the connection's name, the tree's path and class, and what
// each piece says it leans on. At run time they come in only once the tree is found as that; otherwise Qt's
// bridge is left as it is, guarded, and screen readers get Qt's plain view.

#include "BridgeGaps.h"

#include "AtSpiGaps.h"
#include "AtSpiGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zh::a11y::atspi {

void sendObjectEvent(const QString& path, const QString& member, const QString& detail, int detail1)
{
    QDBusConnection bus(BusName);
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    // The event's detail, its two numbers and its value, then the application it comes from.
    signal << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(0)) << reference(bus, RootPath);
    bus.send(signal);
}

} // namespace zh::a11y::atspi

namespace {

using namespace zh::a11y::atspi;

// The class of Qt's tree (atspiadaptor.cpp, 6.4 to 6.8).
const char QtTreeClass[] = "AtSpiAdaptor";

// Whether `tree` is Qt's tree of accessibles as the pieces know it: of that class, and as each piece leans on.
// Empty when it is; otherwise what differs.
QString unlikeQtTree(QDBusVirtualObject* tree)
{
    if (!tree)
        return QStringLiteral("nothing is registered at %1").arg(TreePath);
    if (qstrcmp(tree->metaObject()->className(), QtTreeClass) != 0)
        return QStringLiteral("%1 is %2, not Qt's %3").arg(TreePath, tree->metaObject()->className(), QtTreeClass);
    for (const Gap* gap : builtGaps())
        if (gap->unlike)
            if (QString why = gap->unlike(tree); !why.isEmpty())
                return why;
    return QString();
}

QAccessible::UpdateHandler nextHandler = nullptr; // whoever handled updates before us; none: Qt's bridge
bool fenced = false; // Qt's bridge was not as known here: it is left alone from then on

QString gapNames()
{
    QStringList names;
    for (const Gap* gap : builtGaps())
        names << QString::fromLatin1(gap->name);
    return names.join(QStringLiteral(", "));
}

// Qt's bridge as it is: updates go straight to it again, and the pieces send nothing of their own.
void standAside(const QString& why)
{
    fenced = true;
    QAccessible::installUpdateHandler(nextHandler);
    qWarning("zorvane-help: screen readers get Qt's own accessibility tree (%s), without what is added here: %s",
        qPrintable(why), qPrintable(gapNames()));
}

// The pieces that answer calls, the first nearest the guard; the last stands in front of Qt's tree.
QDBusVirtualObject* wrapAll(QDBusVirtualObject* qtTree)
{
    QDBusVirtualObject* front = qtTree;
    for (auto it = builtGaps().rbegin(); it != builtGaps().rend(); ++it)
        if ((*it)->wrap)
            front = (*it)->wrap(front);
    return front;
}

// Whether `front` is `qtTree` or stands on it: owned by it, or by a piece that is.
bool standsOn(const QObject* front, const QObject* qtTree)
{
    for (const QObject* o = front; o; o = o->parent())
        if (o == qtTree)
            return true;
    return false;
}

} // namespace

static QPointer<QDBusVirtualObject> gaps; // what stands behind the guard, once made; Qt's tree where no piece wraps

// Puts the pieces between Qt's tree and the guard, once Qt has registered it, and the guard in front; does
// nothing a second time. When the pieces stand aside, the guard still stands in front of Qt's tree where it is Qt's.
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
    if (gaps && qtTree && standsOn(gaps, qtTree) && guardPlatformTree(gaps == qtTree ? nullptr : gaps.data()))
        return true;
    if (const QString why = unlikeQtTree(qtTree); !why.isEmpty()) {
        standAside(why);
        guardPlatformTree();
        return false;
    }
    QDBusVirtualObject* front = wrapAll(qtTree);
    if (!guardPlatformTree(front == qtTree ? nullptr : front)) {
        if (front != qtTree)
            delete front;
        standAside(QStringLiteral("%1 could not be registered again").arg(TreePath));
        return false;
    }
    gaps = front;
    return true;
}

namespace {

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

// Every update of a listed object goes on as before, with what the pieces add before and after it.
void onAccessibilityUpdate(QAccessibleEvent* event)
{
    QAccessibleInterface* item = event->accessibleInterface();
    if (item && !listed(item))
        return;
    if (item)
        for (const Gap* gap : builtGaps())
            if (gap->before && gap->before(event))
                return;
    forward(event);
    if (item)
        for (const Gap* gap : builtGaps())
            if (gap->after)
                gap->after(event);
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
