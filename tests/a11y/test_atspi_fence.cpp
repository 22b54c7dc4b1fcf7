// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The AT-SPI gaps stand in front of Qt's D-Bus tree only when it is the tree they were written against. Here the
// tree is one of the test's own, on a peer-to-peer connection under the name Qt's bridge uses: first one that
// answers as Qt 6.4's does, which is wrapped; then another, which is left alone, said once on standard error,
// with the accessibility updates handed straight to Qt's bridge again. The guard on calls stands in front of
// Qt's tree either way, and of no other.

#include "Accessibility.h"
#include "AtSpiGuard.h"
#include "BridgeGaps.h"
#include "TestMain.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QRegularExpression>

namespace {

const QString TreePath = QStringLiteral("/org/a11y/atspi/accessible");

// As Qt 6.4 introspects its application object.
const QString QtRootIntrospection = QStringLiteral(R"xml(  <interface name="org.a11y.atspi.Accessible">
  </interface>
  <interface name="org.a11y.atspi.Application">
  </interface>
)xml");

// A tree named and answering as Qt 6.4's.
class AtSpiAdaptor : public QDBusVirtualObject
{
    Q_OBJECT

public:
    using QDBusVirtualObject::QDBusVirtualObject;
    QString introspect(const QString&) const override { return QtRootIntrospection; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }
};

// What another Qt might register there instead.
class AccessibleTree : public AtSpiAdaptor
{
    Q_OBJECT

public:
    using AtSpiAdaptor::AtSpiAdaptor;
};

QDBusConnection bridgeBus()
{
    return QDBusConnection(QStringLiteral("a11y"));
}

// Whose hands the accessibility updates go to now; none: Qt's bridge.
QAccessible::UpdateHandler updateHandler()
{
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    return handler;
}

} // namespace

class TestAtSpiFence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = new QDBusServer(this);
        QVERIFY2(m_server->isConnected(), qPrintable(m_server->lastError().message()));
        const QDBusConnection bus = QDBusConnection::connectToPeer(m_server->address(), QStringLiteral("a11y"));
        QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
        installAccessibility(zh::a11y::BridgeKind::AtSpi);
        QVERIFY(updateHandler());
    }

    void qtsTreeIsWrapped()
    {
        QDBusConnection bus = bridgeBus();
        auto* qtTree = new AtSpiAdaptor(this);
        QVERIFY(bus.registerVirtualObject(TreePath, qtTree, QDBusConnection::SubPath));
        QVERIFY(wrapPlatformTree());
        QObject* front = bus.objectRegisteredAt(TreePath);
        QVERIFY(front && front != qtTree);
        QCOMPARE(front->parent(), qtTree);
        QVERIFY(wrapPlatformTree()); // once wrapped, left as it is
        QCOMPARE(bus.objectRegisteredAt(TreePath), front);
        QVERIFY(updateHandler());
        bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);
    }

    void anotherTreeIsLeftAlone()
    {
        QDBusConnection bus = bridgeBus();
        auto* other = new AccessibleTree(this);
        QVERIFY(bus.registerVirtualObject(TreePath, other, QDBusConnection::SubPath));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^zorvane-help: screen readers get Qt's own accessibility tree "
                                              "\\(/org/a11y/atspi/accessible is AccessibleTree, not Qt's "
                                              "AtSpiAdaptor\\), without .*$")));
        QVERIFY(!wrapPlatformTree());
        QCOMPARE(bus.objectRegisteredAt(TreePath), other);
        QVERIFY(!updateHandler());

        // Said once: asked again, as when a screen reader comes back, it stays quiet and away.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(!wrapPlatformTree());
        QCOMPARE(bus.objectRegisteredAt(TreePath), other);
        QVERIFY(!updateHandler());
    }

    // The guard on calls stands in front of Qt's tree even where the gaps stand aside, and of nothing else.
    void qtsTreeIsGuardedWhateverTheGaps()
    {
        QDBusConnection bus = bridgeBus();
        bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);
        auto* other = new AccessibleTree(this);
        QVERIFY(bus.registerVirtualObject(TreePath, other, QDBusConnection::SubPath));
        // Another tree first, so that the gaps stand aside for good.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^zorvane-help: screen readers get")));
        QVERIFY(!wrapPlatformTree());
        QVERIFY(!guardPlatformTree());
        QCOMPARE(bus.objectRegisteredAt(TreePath), other);
        bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);

        auto* qtTree = new AtSpiAdaptor(this);
        QVERIFY(bus.registerVirtualObject(TreePath, qtTree, QDBusConnection::SubPath));
        QVERIFY(!wrapPlatformTree()); // the gaps stood aside before
        QVERIFY(guardPlatformTree());
        QObject* front = bus.objectRegisteredAt(TreePath);
        QVERIFY(front && front != qtTree);
        QCOMPARE(front->parent(), qtTree);
        QCOMPARE(platformTree(bus), qtTree);
        QVERIFY(guardPlatformTree()); // once guarded, left as it is
        QCOMPARE(bus.objectRegisteredAt(TreePath), front);
        bus.unregisterObject(TreePath, QDBusConnection::UnregisterTree);
    }

    void cleanupTestCase() { QDBusConnection::disconnectFromPeer(QStringLiteral("a11y")); }

private:
    QDBusServer* m_server = nullptr;
};

ZH_TEST_MAIN(TestAtSpiFence)
#include "test_atspi_fence.moc"
