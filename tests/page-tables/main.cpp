// Prints the help pages' tables as JSON, so that tests outside the program read the same tables the window is
// built from instead of copies of them; and, worked out by the program's own rules, what a screen reader makes of
// them: each text block's line height and language, and for a block heard within another's line, that block and
// line ("host", "hostLine"). A tab's language is its page's.

#include "FontDesc.h"
#include "PageDescription.h"
#include "ScreenReaderRules.h"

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

QString text(const ControlDesc& c)
{
    QStringList lines;
    for (const std::u16string_view line : c.lines)
        lines << QString::fromUtf16(line.data(), qsizetype(line.size()));
    return lines.join(QLatin1Char('\n'));
}

QJsonObject control(const ControlDesc& c, const PageDesc& page)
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
    o["language"] = zh::a11y::objectLanguage(text(c));
    for (const ControlDesc& host : page.children) {
        if (host.kind != ControlDesc::Kind::Text || &host == &c)
            continue;
        const int line
            = zh::a11y::insetLine(c.box, int(c.lines.size()), host.box, lineHeight(host.font), int(host.lines.size()));
        if (line >= 0) {
            o["host"] = host.name;
            o["hostLine"] = line;
            break;
        }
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
            children.append(control(c, page));
        const QString caption = QString::fromUtf16(page.caption.data(), qsizetype(page.caption.size()));
        pages.append(QJsonObject{
            {"name", page.name},
            {"caption", caption},
            {"language", zh::a11y::objectLanguage(caption)},
            {"children", children},
        });
    }
    const QByteArray json = QJsonDocument(pages).toJson(QJsonDocument::Indented);
    return std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout) == std::size_t(json.size()) ? 0 : 1;
}
