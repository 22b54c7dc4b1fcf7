// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a screen reader's units of a text block begin and end: characters, words, sentences and lines, as AT-SPI
// defines its boundary types and granularities. Plain rules over the block's text (lines end at '\n'), without
// widgets, so that every caller reads the same answer whatever offset or type it sends.

#include <QAccessible>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace zh::a11y {

// AT-SPI's AtspiTextBoundaryType, by its numbers on the bus.
enum class Boundary : std::uint32_t { Char, WordStart, WordEnd, SentenceStart, SentenceEnd, LineStart, LineEnd };
// AT-SPI's AtspiTextGranularity, by its numbers on the bus.
enum class Granularity : std::uint32_t { Char, Word, Sentence, Line, Paragraph };

// A run of the text, [start, end); empty (start == end) where there is none.
struct TextSpan
{
    int start = 0;
    int end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The type a bus number names; none for a number AT-SPI does not define.
std::optional<Boundary> boundaryFromBus(std::uint32_t value);
std::optional<Granularity> granularityFromBus(std::uint32_t value);

// Qt's boundary types as AT-SPI's: a word or a sentence from its start, a line from its start.
Boundary boundaryFromQt(QAccessible::TextBoundaryType type);

// The unit at, before and after `offset`, for GetTextAtOffset, GetTextBeforeOffset and GetTextAfterOffset. An
// offset of -1 stands for the end of the text; any other offset outside [0, length] gives an empty span.
TextSpan spanAt(QStringView text, std::int64_t offset, Boundary boundary);
TextSpan spanBefore(QStringView text, std::int64_t offset, Boundary boundary);
TextSpan spanAfter(QStringView text, std::int64_t offset, Boundary boundary);

// The unit holding `offset`, for GetStringAtOffset; as spanAt for its offsets.
TextSpan stringAt(QStringView text, std::int64_t offset, Granularity granularity);

// The characters GetText(start, end) asks for, cut to the text: an end of -1 reaches the text's end; a range
// that is reversed or lies outside the text is empty.
TextSpan textRange(int length, std::int64_t start, std::int64_t end);

} // namespace zh::a11y
