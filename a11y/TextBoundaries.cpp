// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TextBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace zh::a11y {

namespace {

// The index an offset names: -1 is the end; anything else outside [0, length] names nothing. Compared as int64
// before it is ever narrowed, so that no offset a caller sends can wrap.
std::optional<int> position(QStringView text, std::int64_t offset)
{
    const std::int64_t length = text.size();
    if (offset == -1)
        return int(length);
    if (offset < 0 || offset > length)
        return std::nullopt;
    return int(offset);
}

// Where the boundary finder marks the start (or the end) of a word, in order. The finder is driven by hand and
// stopped the moment it fails to move forward: it answers -1 at the end, which must end the walk, not restart it.
std::vector<int> itemEdges(
    QStringView text, QTextBoundaryFinder::BoundaryType type, QTextBoundaryFinder::BoundaryReason reason)
{
    std::vector<int> edges;
    QTextBoundaryFinder finder(type, text.data(), int(text.size()));
    for (qsizetype at = 0, last = -1; at >= 0 && at <= text.size() && at > last;
         last = at, at = finder.toNextBoundary())
        if (finder.boundaryReasons() & reason)
            edges.push_back(int(at));
    return edges;
}

// Where the sentences begin: every sentence boundary before the end.
std::vector<int> sentenceStarts(QStringView text)
{
    std::vector<int> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text.data(), int(text.size()));
    for (qsizetype at = 0, last = -1; at >= 0 && at < text.size() && at > last; last = at, at = finder.toNextBoundary())
        starts.push_back(int(at));
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

// Where a sentence ends: after its last character that is not a space (the spaces before the next sentence belong
// to neither); a sentence of spaces alone ends where it stops.
int sentenceEnd(QStringView text, int start, int next)
{
    int end = next;
    while (end > start && text[end - 1].isSpace())
        --end;
    return end > start ? end : next;
}

std::vector<int> sentenceEnds(QStringView text)
{
    const std::vector<int> starts = sentenceStarts(text);
    std::vector<int> ends;
    for (std::size_t k = 0; k < starts.size(); ++k)
        ends.push_back(sentenceEnd(text, starts[k], k + 1 < starts.size() ? starts[k + 1] : int(text.size())));
    return ends;
}

// Where the lines begin (after each newline, and so at the end after a final newline) and where they end (at
// their newline, the last one at the end).
std::vector<int> lineStarts(QStringView text)
{
    std::vector<int> starts{0};
    for (int i = 0; i < int(text.size()); ++i)
        if (text[i] == u'\n')
            starts.push_back(i + 1);
    return starts;
}

std::vector<int> lineEnds(QStringView text)
{
    std::vector<int> ends;
    for (int i = 0; i < int(text.size()); ++i)
        if (text[i] == u'\n')
            ends.push_back(i);
    ends.push_back(int(text.size()));
    return ends;
}

// The units a boundary type cuts the text into, in order, and which of them holds a given offset. Each unit runs
// from one boundary to the next, the text's two ends counting as boundaries. A *_START unit holds the offsets from
// its start up to its end, and the end of the text too when it is the last; a *_END unit holds those after its
// start up to its end, and the start of the text when it is the first. So the unit at a word's first character
// is that word, for either type, and the unit at the end of the text is its last.
class Units
{
public:
    Units(QStringView text, Boundary boundary)
        : m_fromStarts(
            boundary == Boundary::WordStart || boundary == Boundary::SentenceStart || boundary == Boundary::LineStart)
    {
        const int length = int(text.size());
        std::vector<int> edges;
        switch (boundary) {
        case Boundary::Char: // not cut here: see spanAt and its kin
        case Boundary::WordStart:
            edges = itemEdges(text, QTextBoundaryFinder::Word, QTextBoundaryFinder::StartOfItem);
            break;
        case Boundary::WordEnd:
            edges = itemEdges(text, QTextBoundaryFinder::Word, QTextBoundaryFinder::EndOfItem);
            break;
        case Boundary::SentenceStart:
            edges = sentenceStarts(text);
            break;
        case Boundary::SentenceEnd:
            edges = sentenceEnds(text);
            break;
        case Boundary::LineStart:
            edges = lineStarts(text);
            break;
        case Boundary::LineEnd:
            edges = lineEnds(text);
            break;
        }
        // The text's own ends, then each boundary once, in order. A unit list from starts may end in an empty
        // unit at the end (the line after a final newline); one from ends never begins with one.
        edges.push_back(m_fromStarts ? 0 : length);
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        if (m_fromStarts)
            std::erase_if(edges, [length](int at) { return at < 0 || at > length; });
        else
            std::erase_if(edges, [length](int at) { return (at <= 0 && length > 0) || at > length; });
        m_edges = std::move(edges);
        m_length = length;
    }

    // Units are numbered from 0; there is at least one (empty for an empty text).
    int count() const { return int(m_edges.size()); }
    TextSpan unit(int index) const
    {
        if (m_fromStarts)
            return {m_edges[std::size_t(index)], index + 1 < count() ? m_edges[std::size_t(index) + 1] : m_length};
        return {index > 0 ? m_edges[std::size_t(index) - 1] : 0, m_edges[std::size_t(index)]};
    }
    // The unit holding `at`, an offset in [0, length].
    int indexAt(int at) const
    {
        if (m_fromStarts) // the last start at or before it
            return int(std::upper_bound(m_edges.begin(), m_edges.end(), at) - m_edges.begin()) - 1;
        // the first end at or after it
        return int(std::lower_bound(m_edges.begin(), m_edges.end(), at) - m_edges.begin());
    }

private:
    bool m_fromStarts;
    std::vector<int> m_edges;
    int m_length = 0;
};

// Words as GetStringAtOffset takes them: from a word's first character to its last, without what lies between.
std::optional<TextSpan> wordAt(QStringView text, int at)
{
    const std::vector<int> starts = itemEdges(text, QTextBoundaryFinder::Word, QTextBoundaryFinder::StartOfItem);
    const std::vector<int> ends = itemEdges(text, QTextBoundaryFinder::Word, QTextBoundaryFinder::EndOfItem);
    if (starts.empty())
        return std::nullopt;
    // The word at or before the offset; before the first word, the first.
    auto start = std::upper_bound(starts.begin(), starts.end(), at);
    const int from = start == starts.begin() ? *start : *(start - 1);
    const auto end = std::upper_bound(ends.begin(), ends.end(), from);
    return TextSpan{from, end == ends.end() ? int(text.size()) : *end};
}

} // namespace

std::optional<Boundary> boundaryFromBus(std::uint32_t value)
{
    if (value > std::uint32_t(Boundary::LineEnd))
        return std::nullopt;
    return Boundary(value);
}

std::optional<Granularity> granularityFromBus(std::uint32_t value)
{
    if (value > std::uint32_t(Granularity::Paragraph))
        return std::nullopt;
    return Granularity(value);
}

Boundary boundaryFromQt(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return Boundary::Char;
    case QAccessible::WordBoundary:
        return Boundary::WordStart;
    case QAccessible::SentenceBoundary:
        return Boundary::SentenceStart;
    case QAccessible::ParagraphBoundary: // a block's paragraphs are its lines
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        break;
    }
    return Boundary::LineStart;
}

TextSpan spanAt(QStringView text, std::int64_t offset, Boundary boundary)
{
    const std::optional<int> at = position(text, offset);
    if (!at)
        return {};
    const int length = int(text.size());
    if (boundary == Boundary::Char)
        return *at < length ? TextSpan{*at, *at + 1} : TextSpan{length, length};
    const Units units(text, boundary);
    return units.unit(units.indexAt(*at));
}

TextSpan spanBefore(QStringView text, std::int64_t offset, Boundary boundary)
{
    const std::optional<int> at = position(text, offset);
    if (!at)
        return {};
    if (boundary == Boundary::Char)
        return *at > 0 ? TextSpan{*at - 1, *at} : TextSpan{0, 0};
    const Units units(text, boundary);
    const int index = units.indexAt(*at);
    return index > 0 ? units.unit(index - 1) : TextSpan{0, 0};
}

TextSpan spanAfter(QStringView text, std::int64_t offset, Boundary boundary)
{
    const std::optional<int> at = position(text, offset);
    if (!at)
        return {};
    const int length = int(text.size());
    if (boundary == Boundary::Char)
        return *at + 1 < length ? TextSpan{*at + 1, *at + 2} : TextSpan{length, length};
    const Units units(text, boundary);
    const int index = units.indexAt(*at);
    return index + 1 < units.count() ? units.unit(index + 1) : TextSpan{length, length};
}

TextSpan stringAt(QStringView text, std::int64_t offset, Granularity granularity)
{
    const std::optional<int> at = position(text, offset);
    if (!at)
        return {};
    switch (granularity) {
    case Granularity::Char:
        return spanAt(text, *at, Boundary::Char);
    case Granularity::Word:
        return wordAt(text, *at).value_or(TextSpan{*at, *at});
    case Granularity::Sentence: {
        const TextSpan sentence = spanAt(text, *at, Boundary::SentenceStart);
        return {sentence.start,
            sentence.start == sentence.end ? sentence.end : sentenceEnd(text, sentence.start, sentence.end)};
    }
    // AT-SPI's line and paragraph reach to the start of the next one, newline and all: a reader goes on from a
    // line's end to the next line (Orca 48 does, finding the lines on the screen). Lines end only at '\n' here.
    case Granularity::Line:
    case Granularity::Paragraph:
        return spanAt(text, *at, Boundary::LineStart);
    }
    return {};
}

TextSpan textRange(int length, std::int64_t start, std::int64_t end)
{
    const std::int64_t size = std::max(length, 0);
    if (end == -1)
        end = size;
    const std::int64_t from = std::clamp<std::int64_t>(start, 0, size);
    const std::int64_t to = std::clamp<std::int64_t>(end, 0, size);
    if (to <= from)
        return {int(from), int(from)};
    return {int(from), int(to)};
}

} // namespace zh::a11y
