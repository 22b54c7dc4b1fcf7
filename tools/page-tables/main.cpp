// Prints the help pages' tables as JSON, so that tests outside the program read the same tables the window is
// built from instead of copies of them.

#include "PageDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Written as left, top, width and height rather than QRect's right and bottom, which are one
// column and row short of left plus width and top plus height.
QJsonArray box(const QRect& r)
{
    return {r.left(), r.top(), r.width(), r.height()};
}

QJsonObject font(const TFontDesc& f)
{
    // Every face other than Arial is written as Tahoma.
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
    // A picture carries only its name, box, kind and which picture it is; any picture other than
    // the frame is written as the fonts folder.
    if (c.kind == ControlDesc::Kind::Picture) {
        o["kind"] = "picture";
        o["picture"] = c.picture == TPicture::Frame ? "frame" : "fonts-folder";
        return o;
    }
    QJsonArray lines;
    // Each line is a UTF-16 view converted with its explicit length, so no terminator is needed.
    for (const std::u16string_view line : c.lines)
        lines.append(QString::fromUtf16(line.data(), qsizetype(line.size())));
    o["kind"] = "text";
    o["font"] = font(c.font);
    o["rtl"] = c.mode == TBiDiMode::RightToLeft;
    o["lines"] = lines;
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
        pages.append(QJsonObject{
            {"name", page.name},
            {"caption", QString::fromUtf16(page.caption.data(), qsizetype(page.caption.size()))},
            {"children", children},
        });
    }
    const QByteArray json = QJsonDocument(pages).toJson(QJsonDocument::Indented);
    // Exits 1 when stdout takes fewer bytes than the document holds, so a broken pipe or full disk
    // fails the run.
    return std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout) == std::size_t(json.size()) ? 0 : 1;
}
