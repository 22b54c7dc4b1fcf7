// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the help pages' tables as JSON, so that tests outside the program read the same tables the window is
// built from instead of copies of them, with what they state a screen reader hears: each text block's language,
// and for a block heard within another's line, that block and line ("host", "hostLine"); and each block's line
// height by the program's own rule. A tab's language is the window's.

#include "FontDesc.h"
#include "PageDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

namespace {

QJsonArray box(const QRect& r)
{
    return {r.left(), r.top(), r.width(), r.height()};
}

QJsonObject font(const TFontDesc& f)
{
    return {
        {"face", f.face == TFontFace::Arial ? "Arial" : "Tahoma"},
        {"pixels", f.pixelSize},
        {"bold", f.bold},
        {"color", toQColor(f.color).name()},
    };
}

QJsonObject control(const ControlDesc& c)
{
    QJsonObject o{{"name", c.name}, {"box", box(c.box)}};
    if (c.kind == ControlDesc::Kind::Picture) {
        o["kind"] = "picture";
        o["picture"] = c.picture == TPicture::Frame ? "frame" : "fonts-folder";
        return o;
    }
    QJsonArray lines;
    for (const std::u16string_view line : c.lines)
        lines.append(QString::fromUtf16(line.data(), qsizetype(line.size())));
    o["kind"] = "text";
    o["font"] = font(c.font);
    o["rtl"] = c.mode == TBiDiMode::RightToLeft;
    o["lines"] = lines;
    o["lineHeight"] = lineHeight(c.font);
    o["language"] = c.heard.language;
    if (c.heard.host) {
        o["host"] = c.heard.host;
        o["hostLine"] = c.heard.hostLine;
    }
    return o;
}

} // namespace

int main()
{
    QJsonArray pages;
    for (const PageDesc& page : helpPages()) {
        QJsonArray children;
        for (const ControlDesc& c : page.children)
            children.append(control(c));
        const QString caption = QString::fromUtf16(page.caption.data(), qsizetype(page.caption.size()));
        pages.append(QJsonObject{
            {"name", page.name},
            {"caption", caption},
            {"language", HelpWindow.language},
            {"children", children},
        });
    }
    const QByteArray json = QJsonDocument(pages).toJson(QJsonDocument::Indented);
    return std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout) == std::size_t(json.size()) ? 0 : 1;
}
