// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window must look like as designed, read from design.json beside this header, which the end-to-end
// harness reads too. The program's own tables are read from the program (helpPages()).

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <utility>

namespace design {

using Run = std::pair<int, int>; // first and last, inclusive

inline QJsonValue at(const char* section, const char* key)
{
    static const QJsonObject root = [] {
        QFile file(QString::fromUtf8(ZH_DESIGN_FILE));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", ZH_DESIGN_FILE);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (!doc.isObject())
            qFatal("%s: %s", ZH_DESIGN_FILE, qPrintable(error.errorString()));
        return doc.object();
    }();
    const QJsonValue v = key ? root.value(QLatin1String(section)).toObject().value(QLatin1String(key))
                             : root.value(QLatin1String(section));
    if (v.isUndefined())
        qFatal("%s: no %s %s", ZH_DESIGN_FILE, section, key ? key : "");
    return v;
}

inline QPoint point(const QJsonValue& v)
{
    return QPoint(v[0].toInt(), v[1].toInt());
}
inline QSize size(const QJsonValue& v)
{
    return QSize(v[0].toInt(), v[1].toInt());
}
inline QRect box(const QJsonValue& v)
{
    return QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
}
inline Run run(const QJsonValue& v)
{
    return {v[0].toInt(), v[1].toInt()};
}

inline QString caption()
{
    return at("window", "caption").toString();
}
inline QPoint frameOrigin()
{
    return point(at("window", "frameOrigin"));
}
inline QSize clientSize()
{
    return size(at("window", "clientSize"));
}
inline QRect pageBox()
{
    return box(at("page", "box"));
}
// The strip as designed: band height, the tabs' top row, each tab's left edge and the tabs' width.
inline int stripHeight()
{
    return at("strip", "height").toInt();
}
inline int tabsTop()
{
    return at("strip", "tabsTop").toInt();
}
inline int tabLeft(int k)
{
    return at("strip", "tabLefts")[k].toInt();
}
inline int tabWidth()
{
    return at("strip", "tabWidth").toInt();
}
inline Run surfaceRows()
{
    return run(at("page", "surfaceRows"));
}
inline QSize framePictureSize()
{
    return size(at("frame", "size"));
}
inline QSize fontsFolderPictureSize()
{
    return size(at("fontsFolderPictureSize", nullptr));
}
// The frame picture's flat centre panel, in the picture.
inline QRect panelInPicture()
{
    return box(at("frame", "panelInPicture"));
}
// The frame picture's flat centre panel where it lands on page `k`.
inline Run panelColumns(int k)
{
    return run(at("frame", "panelColumnsOnPage")[k]);
}
inline Run panelRows()
{
    return run(at("frame", "panelRowsOnPage"));
}

// A colour the design names: page, panel, strip, bevel, caption, selectedHotOutline, firstHotLowerFrom, hotLowerTo.
inline QRgb colour(const char* name)
{
    const QJsonValue v = at("colours", name);
    return qRgb(v[0].toInt(), v[1].toInt(), v[2].toInt());
}

} // namespace design
