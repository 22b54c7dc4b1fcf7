// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Calligraphy.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#ifndef ZORVANE_TITLE_FACE
#error "ZORVANE_TITLE_FACE must name the calligraphic face's file"
#endif

namespace Calligraphy {

namespace {

// Shaped this large, the layout's 1/64-pixel positions are far finer than any sample of the pictures.
constexpr int shapingSize = 1000;

struct Face
{
    QRawFont raw; // straight from the file: the outlines, unhinted
    QFont font; // what the layout shapes with
};

const Face* face()
{
    // Never freed: Qt's font engines must not outlive the application object, which a static's destructor would.
    static const Face* const loaded = []() -> const Face* {
        QFile file(faceFile());
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const QByteArray data = file.readAll();
        const QRawFont raw(data, shapingSize, QFont::PreferNoHinting);
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!raw.isValid() || families.isEmpty())
            return nullptr;
        QFont font(families.constFirst());
        font.setPixelSize(shapingSize);
        font.setWeight(QFont::Weight(raw.weight()));
        font.setStyle(raw.style());
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoFontMerging);
        return new Face{raw, font};
    }();
    return loaded;
}

// The glyph runs of text set on one line, with the baseline's start as origin.
QList<QGlyphRun> shape(QStringView text, QPointF& origin)
{
    const Face* f = face();
    if (!f)
        qFatal("The calligraphic face %s is missing", qPrintable(faceFile()));
    QTextLayout layout(text.toString(), f->font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    origin = QPointF(line.naturalTextRect().left(), line.ascent());

    const QList<QGlyphRun> runs = line.glyphRuns();
    // The font database matches by family and style, so another installed file of the same family could be chosen;
    // the glyph numbers below are only meaningful in the file itself.
    const QByteArray head = f->raw.fontTable("head");
    for (const QGlyphRun& run : runs) {
        if (run.rawFont().fontTable("head") != head)
            qFatal("\"%s\" was set in a face other than %s", qPrintable(text.toString()), qPrintable(faceFile()));
    }
    return runs;
}

} // namespace

QString faceFile()
{
    return QStringLiteral(ZORVANE_TITLE_FACE);
}

bool available()
{
    return face() != nullptr;
}

QList<quint32> glyphIndexes(QStringView text)
{
    QPointF origin;
    QList<quint32> indexes;
    for (const QGlyphRun& run : shape(text, origin))
        indexes += run.glyphIndexes();
    return indexes;
}

QPainterPath outline(QStringView text)
{
    QPointF origin;
    QPainterPath out;
    // The face's contours overlap where letters join; they all turn the same way, so winding fills the union.
    out.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : shape(text, origin)) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            out.addPath(face()->raw.pathForGlyph(indexes[i]).translated(positions[i] - origin));
    }
    return QTransform::fromScale(1.0 / shapingSize, 1.0 / shapingSize).map(out);
}

} // namespace Calligraphy
