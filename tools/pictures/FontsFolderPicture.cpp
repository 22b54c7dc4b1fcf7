// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontsFolderPicture.h"

#include "Canvas.h"
#include "Ornament.h"
#include "PixelFont.h"

namespace FontsFolderPicture {

namespace {

// Window regions, top to bottom and left to right.
constexpr QRect navigationBar{0, 0, 396, 28};
// The address and search boxes sit 4 rows down inside the 28-row navigation bar; the address box
// starts at x 50 so it clears the history buttons, which span x 2 to 47.
constexpr QRect addressBox{50, 4, 268, 20};
constexpr QRect searchBox{322, 4, 70, 20};
// The task pane and the list share rows 28 to 211 and split the width at x 118; the status bar
// starts at row 212, where both end.
constexpr QRect taskPane{0, 28, 118, 184};
constexpr QRect content{118, 28, 278, 184};
// The column header ends at row 68, which its separator line takes; the scroll bar runs from row
// 69 down to the status bar.
constexpr QRect listHeader{118, 52, 278, 17};
constexpr QRect scrollBar{379, 69, 16, 143};
constexpr QRect statusBar{0, 212, 396, 20};
// Ten rows of 14 starting at row 70 put the last row at rows 196 to 209, inside the content area.
constexpr int firstRowTop = 70;
constexpr int rowHeight = 14;
// Divider positions in picture coordinates, not offsets into the list; the captions and cells
// start 6 pixels to their right.
constexpr int styleColumn = 208;
constexpr int shownColumn = 296;

// Text colours are QRgb because PixelFont::drawText takes that type, while fills take QColor.
const QRgb textColour = qRgb(0, 0, 0);
const QRgb linkColour = qRgb(0, 70, 170);
const QRgb headingColour = qRgb(30, 57, 145);
const QRgb greyText = qRgb(110, 110, 110);
const QColor lineColour{172, 186, 204};

// One list row; shown picks the grey text, the paler icon and the word in the last column for
// hidden fonts.
struct Font
{
    QString name;
    QString styles;
    bool shown;
};

// Writes opaque pixels, since QColor::rgb() carries alpha 255, clipped to the image;
// QRect::right() is the last column inside, hence the + 1 for std::fill's end.
void fill(QImage& image, const QRect& rect, QColor colour)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, colour.rgb());
    }
}

// A one-pixel border on the inside edge of rect; the corners are written twice, which changes
// nothing because every write is opaque.
void outline(QImage& image, const QRect& rect, QColor colour)
{
    fill(image, QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    fill(image, QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    fill(image, QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    fill(image, QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void text(QImage& image, int x, int top, const QString& line, QRgb colour)
{
    PixelFont::drawText(image, x, top, line, colour);
}

// Straight-alpha source over an opaque destination, in integers.
void blendOver(QImage& image, QPoint at, const QImage& source)
{
    // Precondition: source must lie wholly inside image at the given point, as rows and columns
    // are not clipped.
    for (int y = 0; y < source.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(src[x]);
            // Rounds to nearest: with a = 128, white over black gives (255 * 128 + 127) / 255 =
            // 128. The stored pixel is opaque, so the image stays opaque.
            auto mix = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
            dst[x] = qRgb(mix(qRed(src[x]), qRed(dst[x])), mix(qGreen(src[x]), qGreen(dst[x])),
                mix(qBlue(src[x]), qBlue(dst[x])));
        }
    }
}

// The round back and forward buttons; only back is enabled, since the folder was opened directly.
void drawHistoryButtons(QImage& image)
{
    // 46 by 24 target pixels built from 368 by 192 samples; the transparent ground means only the
    // buttons blend into the bar.
    SupersampledCanvas canvas(QSize(46, 24), 8, Qt::transparent);
    const QColor rim(44, 88, 160), face(78, 140, 214), disabled(170, 186, 206);
    // Each smaller disc overwrites the one before, so the rim shows as a one-pixel ring round the
    // face; the disabled ring sits one pixel further in.
    canvas.fill(Ornament::disc(QPointF(12, 12), 10.5), rim);
    canvas.fill(Ornament::disc(QPointF(12, 12), 9.5), face);
    canvas.fill(Ornament::disc(QPointF(34, 12), 9.5), disabled.darker(115));
    canvas.fill(Ornament::disc(QPointF(34, 12), 8.5), disabled);
    // d mirrors one arrow: for back (d = -1) the tip is 5 left of centre, the head's base at x
    // -0.5 with half-height 4.5, and a 3.2-tall shaft runs out to x +5.
    for (const auto& [centre, pointsLeft] : {std::pair{QPointF(12, 12), true}, std::pair{QPointF(34, 12), false}}) {
        const qreal d = pointsLeft ? -1 : 1;
        QPainterPath arrow(centre + QPointF(5 * d, 0));
        arrow.lineTo(centre + QPointF(0.5 * d, -4.5));
        arrow.lineTo(centre + QPointF(0.5 * d, -1.6));
        arrow.lineTo(centre + QPointF(-5 * d, -1.6));
        arrow.lineTo(centre + QPointF(-5 * d, 1.6));
        arrow.lineTo(centre + QPointF(0.5 * d, 1.6));
        arrow.lineTo(centre + QPointF(0.5 * d, 4.5));
        arrow.closeSubpath();
        canvas.fill(arrow, Qt::white);
    }
    // result() yields straight alpha, which blendOver expects; placed at (2, 2), the buttons cover
    // x 2 to 47 and rows 2 to 25.
    blendOver(image, QPoint(2, 2), canvas.result());
}

void drawFolderIcon(QImage& image, int x, int y)
{
    // Later fills overwrite earlier ones: a 14 by 12 edge block with a tab on top, then the back,
    // then a lower and lighter front.
    const QColor edge(190, 150, 50), back(238, 200, 100), front(250, 220, 130);
    fill(image, QRect(x, y + 1, 6, 2), edge);
    fill(image, QRect(x, y + 2, 14, 10), edge);
    fill(image, QRect(x + 1, y + 3, 12, 8), back);
    fill(image, QRect(x + 1, y + 5, 12, 6), front);
}

// A page with a turned-down corner and a letter, the file-manager's picture of a font file.
void drawFontIcon(QImage& image, int x, int y, bool shown)
{
    // The page is 11 by 13; the fold comes from whitening its top-right 3 by 3 corner and drawing
    // the fold's two edges across it.
    const QColor edge = shown ? QColor(120, 130, 145) : QColor(185, 190, 198);
    fill(image, QRect(x, y, 11, 13), edge);
    fill(image, QRect(x + 1, y + 1, 9, 11), Qt::white);
    fill(image, QRect(x + 8, y, 3, 3), Qt::white);
    fill(image, QRect(x + 8, y + 2, 3, 1), edge);
    fill(image, QRect(x + 8, y, 1, 3), edge);
    text(image, x + 3, y + 3, QStringLiteral("A"), shown ? qRgb(40, 80, 170) : qRgb(170, 180, 200));
}

void drawMagnifier(QImage& image, int x, int y)
{
    // A dark disc hollowed by a white one leaves a 1.4-pixel ring; the round-capped handle ends
    // near 11.5, inside the 12-pixel canvas.
    SupersampledCanvas canvas(QSize(12, 12), 8, Qt::transparent);
    canvas.fill(Ornament::disc(QPointF(5, 5), 4.2), QColor(90, 100, 115));
    canvas.fill(Ornament::disc(QPointF(5, 5), 2.8), Qt::white);
    QPainterPath handle(QPointF(8, 8));
    handle.lineTo(QPointF(10.8, 10.8));
    canvas.fill(Ornament::stroke(handle, 2.0), QColor(90, 100, 115));
    blendOver(image, QPoint(x, y), canvas.result());
}

void drawNavigationBar(QImage& image)
{
    fillVerticalGradient(image, navigationBar, QColor(236, 243, 252), QColor(208, 223, 242));
    // The bar's last row, row 27, becomes its dividing line.
    fill(image, QRect(0, navigationBar.bottom(), navigationBar.width(), 1), lineColour);
    drawHistoryButtons(image);

    fill(image, addressBox, Qt::white);
    outline(image, addressBox, QColor(130, 140, 155));
    drawFolderIcon(image, addressBox.left() + 4, addressBox.top() + 3);
    // Breadcrumbs start past the 14-pixel folder icon; each is a separator glyph, the name 8
    // pixels on, then a 6-pixel gap. The first separator is at x 72 and its name at x 80.
    int x = addressBox.left() + 22;
    const QStringList crumbs{QStringLiteral("Ordinateur"), QStringLiteral("Disque local (C:)"),
        QStringLiteral("Windows"), QStringLiteral("Fonts")};
    for (const QString& crumb : crumbs) {
        text(image, x, addressBox.top() + 6, QStringLiteral("\u25B8"), greyText);
        x += 8;
        text(image, x, addressBox.top() + 6, crumb, textColour);
        x += PixelFont::textWidth(crumb) + 6;
    }
    // The drop-down glyph sits at x 308, 9 pixels in from the box's last column, 317.
    text(image, addressBox.right() - 9, addressBox.top() + 6, QStringLiteral("\u25BE"), greyText);

    fill(image, searchBox, Qt::white);
    outline(image, searchBox, QColor(130, 140, 155));
    text(image, searchBox.left() + 4, searchBox.top() + 6, QStringLiteral("Rechercher"), qRgb(150, 150, 150));
    // At x 377 and row 8, the 12-pixel magnifier ends at x 388, inside the box's right edge at
    // 391.
    drawMagnifier(image, searchBox.right() - 14, searchBox.top() + 4);
}

// Each entry of the task pane is a link that may wrap; "Voir aussi" starts a second group.
void drawTaskPane(QImage& image)
{
    fillVerticalGradient(image, taskPane, QColor(241, 246, 253), QColor(214, 228, 246));
    // The pane's own last column, x 117, becomes the line against the list.
    fill(image, QRect(taskPane.right(), taskPane.top(), 1, taskPane.height()), QColor(200, 213, 230));

    constexpr int lineHeight = 11;
    constexpr int left = 8;
    // 102 pixels of wrapping width, with 8 pixels clear on each side.
    const int width = taskPane.width() - 2 * left;
    int y = taskPane.top() + 8;
    // y is captured by reference, so each call goes on where the last one ended: 11 pixels per
    // wrapped line, then 5 after the link.
    auto link = [&](const QString& caption) {
        for (const QString& line : PixelFont::wrap(caption, width)) {
            text(image, left, y, line, linkColour);
            y += lineHeight;
        }
        y += 5;
    };
    link(QStringLiteral("Page d'accueil du panneau de configuration"));
    // Extra space parts the home link from the group of font tasks.
    y += 6;
    link(QStringLiteral("Paramètres de police"));
    link(QStringLiteral("Rechercher un caractère"));
    link(QStringLiteral("Modifier la taille des polices"));

    y += 8;
    text(image, left, y, QStringLiteral("Voir aussi"), greyText);
    y += lineHeight + 4;
    link(QStringLiteral("Paramètres de texte"));
    link(QStringLiteral("Personnalisation"));
    // The last link's trailing 5 pixels may run past the pane; this debug-only check asserts that
    // the wrapped text itself ends inside it.
    Q_ASSERT(y <= taskPane.bottom() + 5);
}

void drawList(QImage& image)
{
    fill(image, content, Qt::white);
    // The heading, set bold by drawing it twice a pixel apart.
    const QString heading = QStringLiteral("Afficher, supprimer ou masquer les polices");
    text(image, content.left() + 10, content.top() + 8, heading, headingColour);
    text(image, content.left() + 11, content.top() + 8, heading, headingColour);

    // The header's last row, 68, is overwritten by its separator line.
    fillVerticalGradient(image, listHeader, QColor(255, 255, 255), QColor(241, 244, 249));
    fill(image, QRect(listHeader.left(), listHeader.bottom(), listHeader.width(), 1), QColor(213, 218, 225));
    // Each column is a left edge and a caption. The first column starts at the list's own edge, so
    // only the other two get a divider, inset 2 pixels at each end: x 208, rows 54 to 66 for the
    // style column.
    const QList<std::pair<int, QString>> columns{{listHeader.left(), QStringLiteral("Nom")},
        {styleColumn, QStringLiteral("Style de police")}, {shownColumn, QStringLiteral("Afficher/masquer")}};
    for (const auto& [left, caption] : columns) {
        text(image, left + 6, listHeader.top() + 4, caption, qRgb(76, 96, 122));
        if (left != listHeader.left())
            fill(image, QRect(left, listHeader.top() + 2, 1, listHeader.height() - 4), QColor(222, 226, 232));
    }

    // Courier New is the only hidden font, so it is the one row drawn grey with Masquer.
    const QList<Font> fonts{
        {QStringLiteral("Arial"), QStringLiteral("Normal; Gras"), true},
        {QStringLiteral("Courier New"), QStringLiteral("Normal"), false},
        {QStringLiteral("P001"), QStringLiteral("Normal"), true},
        {QStringLiteral("P002"), QStringLiteral("Normal"), true},
        {QStringLiteral("P003"), QStringLiteral("Normal"), true},
        {QStringLiteral("P004"), QStringLiteral("Normal"), true},
        {QStringLiteral("P005"), QStringLiteral("Normal"), true},
        {QStringLiteral("P006"), QStringLiteral("Normal"), true},
        {QStringLiteral("P007"), QStringLiteral("Normal"), true},
        {QStringLiteral("P008"), QStringLiteral("Normal"), true},
    };
    // Index 2 is the P001 row, which starts at row 98.
    constexpr int selected = 2;
    for (int i = 0; i < fonts.size(); ++i) {
        const Font& font = fonts[i];
        const int top = firstRowTop + i * rowHeight;
        if (i == selected) {
            // The band runs from x 120 to 377, one column clear of the scroll bar. It is 13 tall,
            // so it stops one row above the next row's top.
            const QRect band(content.left() + 2, top, scrollBar.left() - content.left() - 3, rowHeight - 1);
            fill(image, band, QColor(220, 236, 252));
            outline(image, band, QColor(125, 162, 206));
        }
        const QRgb colour = font.shown ? textColour : qRgb(140, 140, 140);
        drawFontIcon(image, content.left() + 5, top, font.shown);
        text(image, content.left() + 20, top + 3, font.name, colour);
        text(image, styleColumn + 6, top + 3, font.styles, colour);
        text(image, shownColumn + 6, top + 3, font.shown ? QStringLiteral("Afficher") : QStringLiteral("Masquer"),
            colour);
    }

    // The scroll bar is drawn over the right end of the rows; its thumb is 12 by 9 at x 381, row
    // 85.
    fill(image, scrollBar, QColor(234, 234, 234));
    fill(image, QRect(scrollBar.left(), scrollBar.top(), 1, scrollBar.height()), QColor(220, 220, 220));
    const QRect thumb(scrollBar.left() + 2, scrollBar.top() + 16, scrollBar.width() - 4, 9);
    fill(image, thumb, QColor(206, 212, 222));
    outline(image, thumb, QColor(150, 158, 170));
    // Both glyphs are drawn 2 rows above the given top: the up arrow at row 70 and the down arrow
    // at row 201.
    for (const auto& [top, glyph] : {std::pair{scrollBar.top() + 3, QStringLiteral("\u25B4")},
             std::pair{scrollBar.bottom() - 8, QStringLiteral("\u25BE")}})
        text(image, scrollBar.left() + 5, top - 2, glyph, qRgb(96, 96, 96));
}

void drawStatusBar(QImage& image)
{
    fillVerticalGradient(image, statusBar, QColor(242, 246, 252), QColor(218, 229, 243));
    fill(image, QRect(0, statusBar.top(), statusBar.width(), 1), lineColour);
    // Two font icons, offset 4 across and 1 down, form a stack beside the item count; the second
    // is drawn over the first.
    drawFontIcon(image, 10, statusBar.top() + 4, true);
    drawFontIcon(image, 14, statusBar.top() + 5, true);
    text(image, 34, statusBar.top() + 7, QStringLiteral("614 éléments"), textColour);
}

} // namespace

QImage draw()
{
    // ARGB32 is the format the scanLine casts above rely on, and the white fill makes every pixel
    // opaque before blendOver reads any of them.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    drawNavigationBar(image);
    drawTaskPane(image);
    drawList(image);
    drawStatusBar(image);
    // Drawn last, so the window's one-pixel border covers the edge pixels that every region wrote.
    outline(image, image.rect(), QColor(104, 118, 138));
    return image;
}

} // namespace FontsFolderPicture
