// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PixelFont.h"

#include <QHash>

#include <QList>
#include <algorithm>

namespace PixelFont {

namespace {

// One glyph: its rows from the top of a capital, '#' for ink. Rows left out at the end are blank.
struct Glyph
{
    QList<QByteArray> rows;
    // The width comes from the first row alone, so every row of a glyph is drawn to the same
    // length; a glyph with no rows, as value() returns for a character the table lacks, has width
    // 0.
    int width() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
};

// Copies each literal into its own row in the order given, so the first string is the top row.
Glyph g(std::initializer_list<const char*> rows)
{
    Glyph glyph;
    for (const char* row : rows)
        glyph.rows.append(row);
    return glyph;
}

// Capitals occupy rows 0-6, small letters rows 2-6 with ascenders from row 0 and descenders to row 8.
QHash<char32_t, Glyph> makeGlyphs()
{
    // Keyed by Unicode code point, so accented letters and the triangles are looked up the same
    // way as ASCII.
    QHash<char32_t, Glyph> f;
    f[U'A'] = g({".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"});
    f[U'B'] = g({"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."});
    f[U'C'] = g({".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."});
    f[U'D'] = g({"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."});
    f[U'E'] = g({"#####", "#....", "#....", "####.", "#....", "#....", "#####"});
    f[U'F'] = g({"#####", "#....", "#....", "####.", "#....", "#....", "#...."});
    f[U'G'] = g({".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."});
    f[U'H'] = g({"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"});
    f[U'I'] = g({"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"});
    f[U'J'] = g({"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."});
    f[U'K'] = g({"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"});
    f[U'L'] = g({"#....", "#....", "#....", "#....", "#....", "#....", "#####"});
    f[U'M'] = g({"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"});
    f[U'N'] = g({"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"});
    f[U'O'] = g({".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."});
    f[U'P'] = g({"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."});
    f[U'Q'] = g({".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"});
    f[U'R'] = g({"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"});
    f[U'S'] = g({".####", "#....", "#....", ".###.", "....#", "....#", "####."});
    f[U'T'] = g({"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."});
    f[U'U'] = g({"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."});
    f[U'V'] = g({"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."});
    f[U'W'] = g({"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"});
    f[U'X'] = g({"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"});
    f[U'Y'] = g({"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."});
    f[U'Z'] = g({"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"});

    f[U'a'] = g({"....", "....", ".##.", "...#", ".###", "#..#", ".###"});
    f[U'b'] = g({"#...", "#...", "###.", "#..#", "#..#", "#..#", "###."});
    f[U'c'] = g({"...", "...", ".##", "#..", "#..", "#..", ".##"});
    f[U'd'] = g({"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"});
    f[U'e'] = g({"....", "....", ".##.", "#..#", "####", "#...", ".###"});
    f[U'f'] = g({".##", "#..", "###", "#..", "#..", "#..", "#.."});
    f[U'g'] = g({"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."});
    f[U'h'] = g({"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"});
    f[U'i'] = g({"#", ".", "#", "#", "#", "#", "#"});
    f[U'j'] = g({".#", "..", ".#", ".#", ".#", ".#", ".#", ".#", "#."});
    f[U'k'] = g({"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"});
    f[U'l'] = g({"#", "#", "#", "#", "#", "#", "#"});
    f[U'm'] = g({".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"});
    f[U'n'] = g({"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"});
    f[U'o'] = g({"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."});
    f[U'p'] = g({"....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."});
    f[U'q'] = g({"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", "...#"});
    f[U'r'] = g({"...", "...", "#.#", "##.", "#..", "#..", "#.."});
    f[U's'] = g({"...", "...", ".##", "#..", ".#.", "..#", "##."});
    f[U't'] = g({"...", "#..", "###", "#..", "#..", "#..", ".##"});
    f[U'u'] = g({"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"});
    f[U'v'] = g({".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."});
    f[U'w'] = g({".....", ".....", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."});
    f[U'x'] = g({"....", "....", "#..#", "#..#", ".##.", "#..#", "#..#"});
    f[U'y'] = g({"....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "...#", ".##."});
    f[U'z'] = g({"....", "....", "####", "...#", ".##.", "#...", "####"});

    f[U'0'] = g({".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."});
    f[U'1'] = g({".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"});
    f[U'2'] = g({".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"});
    f[U'3'] = g({"###.", "...#", "...#", ".##.", "...#", "...#", "###."});
    f[U'4'] = g({"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."});
    f[U'5'] = g({"####", "#...", "###.", "...#", "...#", "#..#", ".##."});
    f[U'6'] = g({".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."});
    f[U'7'] = g({"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."});
    f[U'8'] = g({".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."});
    f[U'9'] = g({".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."});

    // A single row of three dots: the space has no ink but is three columns wide, plus the usual
    // one-column gap.
    f[U' '] = g({"..."});
    f[U'.'] = g({".", ".", ".", ".", ".", ".", "#"});
    f[U','] = g({".", ".", ".", ".", ".", ".", "#", "#"});
    f[U':'] = g({".", ".", "#", ".", ".", ".", "#"});
    f[U';'] = g({".", ".", "#", ".", ".", ".", "#", "#"});
    f[U'\''] = g({"#", "#"});
    f[U'('] = g({".#", "#.", "#.", "#.", "#.", "#.", "#.", ".#"});
    f[U')'] = g({"#.", ".#", ".#", ".#", ".#", ".#", ".#", "#."});
    f[U'/'] = g({"...#", "...#", "..#.", "..#.", ".#..", ".#..", "#...", "#..."});
    f[U'\\'] = g({"#...", "#...", ".#..", ".#..", "..#.", "..#.", "...#", "...#"});
    f[U'-'] = g({"...", "...", "...", "###"});
    f[U'\u25B8'] = g({"...", "...", "#..", "##.", "###", "##.", "#.."}); // small right-pointing triangle
    f[U'\u25B4'] = g({".....", ".....", "..#..", ".###.", "#####"}); // small up-pointing triangle
    f[U'\u25BE'] = g({".....", ".....", ".....", "#####", ".###.", "..#.."}); // small down-pointing triangle

    // Accented small letters: the base letter with a mark on rows 0-1.
    auto accented = [&f](char32_t base, std::initializer_list<const char*> mark) {
        // The base letter's glyph is copied, so the base must already be in the table above;
        // editing the copy leaves the base glyph unchanged.
        Glyph glyph = f.value(base);
        int row = 0;
        for (const char* line : mark) {
            QByteArray ink(line);
            // Pads the mark with '.' or cuts it to the base letter's width, so the row stays as
            // wide as the others; for 'e' (4 wide), ".#.." stays as it is.
            ink = ink.leftJustified(glyph.width(), '.', true);
            // The mark overwrites rows 0 and 1, which are blank in 'a', 'e' and 'o', so only the
            // mark's '#' cells add ink above the letter.
            glyph.rows[row++] = ink;
        }
        return glyph;
    };
    f[U'é'] = accented(U'e', {"..#.", ".#.."});
    f[U'è'] = accented(U'e', {".#..", "..#."});
    f[U'ê'] = accented(U'e', {".##.", "#..#"});
    f[U'à'] = accented(U'a', {".#..", "..#."});
    f[U'â'] = accented(U'a', {".##.", "#..#"});
    f[U'ô'] = accented(U'o', {".##.", "#..#"});
    // The cedilla adds rows 7 and 8, the descender rows, below the 7 rows of 'c'; its width stays
    // 3 from the first row.
    Glyph cedilla = f.value(U'c');
    cedilla.rows.append(".#.");
    cedilla.rows.append("##.");
    f[U'ç'] = cedilla;
    return f;
}

const QHash<char32_t, Glyph>& glyphs()
{
    // Built once, on the first call, and shared by every later call; C++ makes the initialisation
    // of a function-local static happen once even across threads.
    static const QHash<char32_t, Glyph> table = makeGlyphs();
    return table;
}

} // namespace

bool covers(QStringView text)
{
    // Decoding to UCS-4 turns a surrogate pair into one code point, so each character is looked up
    // whole.
    const QList<uint> codes = text.toUcs4();
    // Empty text has no missing glyph, so it counts as covered.
    return std::all_of(codes.begin(), codes.end(), [](uint c) { return glyphs().contains(char32_t(c)); });
}

int textWidth(QStringView text)
{
    int width = 0;
    // A character the font lacks adds width 0 but still adds the one-column gap.
    for (uint c : text.toUcs4())
        width += glyphs().value(char32_t(c)).width() + 1;
    // The gap after the last character is dropped; for "Ab", (5 + 1) + (4 + 1) = 11 gives 10, and
    // empty text gives 0.
    return width > 0 ? width - 1 : 0;
}

void drawText(QImage& image, int x, int top, QStringView text, QRgb colour)
{
    // The coverage check runs before anything is drawn, so a missing glyph stops the generator
    // rather than leaving half-drawn text in the image.
    if (!covers(text))
        qFatal("The pixel font has no glyph for a character of \"%s\"", qPrintable(text.toString()));
    for (uint c : text.toUcs4()) {
        const Glyph& glyph = glyphs()[char32_t(c)];
        for (int row = 0; row < glyph.rows.size(); ++row) {
            const int y = top + row;
            // Each row is clipped on its own, so text that starts above, below or left of the
            // image still draws the part inside it.
            if (y < 0 || y >= image.height())
                continue;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const QByteArray& ink = glyph.rows[row];
            for (int col = 0; col < ink.size(); ++col) {
                // Only '#' cells are written; '.' leaves the pixel underneath untouched, so the
                // text has no background of its own.
                if (ink[col] == '#' && x + col >= 0 && x + col < image.width())
                    line[x + col] = colour;
            }
        }
        // The step matches textWidth's count of glyph width plus one gap, so drawn text spans
        // exactly textWidth(text) columns.
        x += glyph.width() + 1;
    }
}

QStringList wrap(QStringView text, int width)
{
    QStringList lines;
    QString line;
    // Skipping empty parts collapses runs of spaces, so each output line joins its words with
    // single spaces.
    for (QStringView word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word.toString() : line + u' ' + word.toString();
        // A break happens only when the line already holds a word, so a word wider than width
        // still gets a line of its own, wider than width. With width 20, line "Ab" (10) and word
        // "Ab", the candidate "Ab Ab" measures 6 + 5 + 4 + 6 + 5 - 1 = 25, so "Ab" starts a new
        // line.
        if (!line.isEmpty() && textWidth(candidate) > width) {
            lines.append(line);
            line = word.toString();
        } else {
            line = candidate;
        }
    }
    // Empty text, or text of spaces only, gives an empty list rather than one blank line.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace PixelFont
