// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The executable's Windows resources read back: the main icon, the manifest and the version information. They are
// read from the file ZORVANE_RESOURCES_OF names: a .res file compiled from the resource script, or the built
// executable, whose resources binutils' windres (ZORVANE_WINDRES) copies out into the same form first.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <optional>

namespace {

constexpr int kIcon = 3, kGroupIcon = 14, kVersion = 16, kManifest = 24;

struct Resource
{
    QString type; // "#n" for a numbered type, otherwise its name
    QString name;
    quint16 language = 0;
    QByteArray data;
};

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
qsizetype align4(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

QString utf16z(const QByteArray& bytes, qsizetype& at)
{
    QString text;
    for (; le16(bytes, at) != 0; at += 2)
        text += QChar(le16(bytes, at));
    at += 2;
    return text;
}

// A numbered identifier is 0xFFFF and the number; a named one is a zero-terminated UTF-16 string.
QString resourceId(const QByteArray& bytes, qsizetype& at)
{
    if (le16(bytes, at) == 0xFFFF) {
        const quint16 number = le16(bytes, at + 2);
        at += 4;
        return QStringLiteral("#%1").arg(number);
    }
    return utf16z(bytes, at);
}

// A .res file is a run of entries, each a header (size, type, name, language) and its data, aligned to 4 bytes.
QList<Resource> readResourceFile(const QByteArray& bytes)
{
    QList<Resource> resources;
    qsizetype at = 0;
    while (at + 32 <= bytes.size()) {
        const quint32 dataSize = le32(bytes, at);
        const quint32 headerSize = le32(bytes, at + 4);
        qsizetype p = at + 8;
        Resource r;
        r.type = resourceId(bytes, p);
        r.name = resourceId(bytes, p);
        p = align4(p);
        r.language = le16(bytes, p + 6);
        r.data = bytes.mid(at + headerSize, dataSize);
        if (r.type != QLatin1String("#0")) // the empty entry every .res file starts with
            resources.append(r);
        at = align4(at + headerSize + dataSize);
    }
    return resources;
}

std::optional<Resource> find(const QList<Resource>& resources, int type, int name)
{
    for (const Resource& r : resources) {
        if (r.type == QStringLiteral("#%1").arg(type) && r.name == QStringLiteral("#%1").arg(name))
            return r;
    }
    return std::nullopt;
}

// A node of the version resource: key, value and child nodes, each aligned to 4 bytes.
struct VersionNode
{
    QString key;
    bool text = false;
    QByteArray value;
    QList<VersionNode> children;
};

VersionNode readVersionNode(const QByteArray& bytes, qsizetype at)
{
    const quint16 length = le16(bytes, at);
    const quint16 valueLength = le16(bytes, at + 2);
    VersionNode node;
    node.text = le16(bytes, at + 4) == 1;
    qsizetype p = at + 6;
    node.key = utf16z(bytes, p);
    p = align4(p);
    const qsizetype valueBytes = node.text ? valueLength * 2 : valueLength;
    node.value = bytes.mid(p, valueBytes);
    p = align4(p + valueBytes);
    while (p < at + length) {
        node.children.append(readVersionNode(bytes, p));
        p = align4(p + le16(bytes, p));
    }
    return node;
}

QString textValue(const VersionNode& node)
{
    QString text;
    for (qsizetype i = 0; i + 1 < node.value.size() && le16(node.value, i) != 0; i += 2)
        text += QChar(le16(node.value, i));
    return text;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The resources of `path` as a .res file; an executable's are copied out by windres. Sets `error` when that fails.
QByteArray resourceFile(const QString& path, QString& error)
{
    const QByteArray bytes = readFile(path);
    if (!bytes.startsWith("MZ"))
        return bytes;
    const QTemporaryDir dir;
    const QString res = dir.filePath(QStringLiteral("copied.res"));
    QProcess windres;
    windres.setProcessChannelMode(QProcess::MergedChannels);
    windres.start(qEnvironmentVariable("ZORVANE_WINDRES"),
        {QStringLiteral("-J"), QStringLiteral("coff"), QStringLiteral("-O"), QStringLiteral("res"),
            QStringLiteral("-i"), path, QStringLiteral("-o"), res});
    const bool ran = windres.waitForFinished(60000) && windres.exitStatus() == QProcess::NormalExit;
    if (!ran || windres.exitCode() != 0)
        error = QStringLiteral("windres could not copy out the resources of %1: %2")
                    .arg(path, ran ? QString::fromLocal8Bit(windres.readAll()).trimmed() : windres.errorString());
    return readFile(res);
}

} // namespace

class TestWindowsResources : public QObject
{
    Q_OBJECT

    QList<Resource> resources;

private slots:
    void initTestCase()
    {
        const QString path = qEnvironmentVariable("ZORVANE_RESOURCES_OF");
        QVERIFY2(!path.isEmpty(), "ZORVANE_RESOURCES_OF names no file");
        QString error;
        resources = readResourceFile(resourceFile(path, error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(!resources.isEmpty(), qPrintable(path));
    }

    void onlyIconManifestAndVersion()
    {
        QStringList types;
        for (const Resource& r : resources)
            types << r.type;
        types.sort();
        QCOMPARE(types, (QStringList{"#14", "#16", "#24", "#3"}));
    }

    // Windows reads the start-up manifest from resource number 1 only.
    void manifest()
    {
        const auto manifest = find(resources, kManifest, 1);
        QVERIFY(manifest);
        QXmlStreamReader xml(manifest->data);
        bool commonControls6 = false;
        std::optional<std::pair<QString, QString>> executionLevel;
        // Per-monitor v2 and nothing else: a fallback value, or the older dpiAware element, would be taken
        // instead of it where it applies, and Qt would then believe v2 was on.
        QStringList dpiSettings;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("assemblyIdentity")
                && a.value(QLatin1String("name")) == QLatin1String("Microsoft.Windows.Common-Controls")) {
                QCOMPARE(a.value(QLatin1String("version")).toString(), QStringLiteral("6.0.0.0"));
                QCOMPARE(a.value(QLatin1String("publicKeyToken")).toString(), QStringLiteral("6595b64144ccf1df"));
                commonControls6 = true;
            }
            if (xml.name() == QLatin1String("requestedExecutionLevel"))
                executionLevel
                    = {a.value(QLatin1String("level")).toString(), a.value(QLatin1String("uiAccess")).toString()};
            if (xml.name() == QLatin1String("dpiAwareness") || xml.name() == QLatin1String("dpiAware"))
                dpiSettings << xml.name().toString() + QLatin1Char('=') + xml.readElementText().trimmed();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(commonControls6);
        QVERIFY(executionLevel);
        QCOMPARE(executionLevel->first, QStringLiteral("asInvoker"));
        QCOMPARE(executionLevel->second, QStringLiteral("false"));
        QCOMPARE(dpiSettings, QStringList{QStringLiteral("dpiAwareness=PerMonitorV2")});
    }

    // One icon group with one 48 x 69 image of 32 bits, the same pixels as the window's icon.
    void mainIcon()
    {
        const auto group = find(resources, kGroupIcon, 1);
        QVERIFY(group);
        QCOMPARE(le16(group->data, 2), quint16(1)); // icons, not cursors
        QCOMPARE(le16(group->data, 4), quint16(1)); // one image
        const QByteArray entry = group->data.mid(6, 14);
        QCOMPARE(int(quint8(entry[0])), 48);
        QCOMPARE(int(quint8(entry[1])), 69);
        QCOMPARE(le16(entry, 6), quint16(32));
        const auto image = find(resources, kIcon, le16(entry, 12));
        QVERIFY(image);
        QCOMPARE(qsizetype(le32(entry, 8)), image->data.size());

        const QByteArray& dib = image->data;
        QCOMPARE(le32(dib, 4), quint32(48));
        QCOMPARE(le32(dib, 8), quint32(2 * 69)); // the colours and the mask, stacked
        QCOMPARE(le16(dib, 14), quint16(32));
        const QImage expected = QImage(QStringLiteral(ZORVANE_ICON_PNG)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(expected.size(), QSize(48, 69));
        const qsizetype pixels = le32(dib, 0);
        for (int y = 0; y < 69; ++y) {
            for (int x = 0; x < 48; ++x) {
                const qsizetype at = pixels + ((68 - y) * 48 + x) * 4; // bottom-up, blue-green-red-alpha
                const QRgb actual
                    = qRgba(quint8(dib[at + 2]), quint8(dib[at + 1]), quint8(dib[at]), quint8(dib[at + 3]));
                if (actual != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("icon pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
    }

    // The file and product version, the product's and its authors' names, and its copyright and licence.
    void versionInformation()
    {
        const auto resource = find(resources, kVersion, 1);
        QVERIFY(resource);
        const VersionNode root = readVersionNode(resource->data, 0);
        QCOMPARE(root.key, QStringLiteral("VS_VERSION_INFO"));
        QCOMPARE(root.value.size(), 52);
        QCOMPARE(le32(root.value, 0), quint32(0xFEEF04BD));
        const QStringList parts = QStringLiteral(ZORVANE_VERSION).split(QLatin1Char('.'));
        QCOMPARE(parts.size(), 4);
        const quint32 high = parts[0].toUInt() << 16 | parts[1].toUInt();
        const quint32 low = parts[2].toUInt() << 16 | parts[3].toUInt();
        QCOMPARE(le32(root.value, 8), high); // file version
        QCOMPARE(le32(root.value, 12), low);
        QCOMPARE(le32(root.value, 16), high); // product version
        QCOMPARE(le32(root.value, 20), low);
        QCOMPARE(le32(root.value, 36), quint32(1)); // an application

        QMap<QString, QString> strings;
        for (const VersionNode& block : root.children) {
            if (block.key != QLatin1String("StringFileInfo"))
                continue;
            for (const VersionNode& table : block.children) {
                for (const VersionNode& value : table.children)
                    strings.insert(value.key, textValue(value));
            }
        }
        // The names and the copyright the release archive's README.txt and NOTICE give, and no other field.
        const QString version = QStringLiteral(ZORVANE_VERSION);
        const QMap<QString, QString> expected{{"CompanyName", "The Zorvane help authors"},
            {"FileDescription", "Zorvane Help"}, {"FileVersion", version},
            {"LegalCopyright", "Copyright 2026 The Zorvane help authors. GPL-3.0-or-later."},
            {"ProductName", "Zorvane Help"}, {"ProductVersion", version}};
        QCOMPARE(strings, expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowsResources)
#include "tst_windows_resources.moc"
