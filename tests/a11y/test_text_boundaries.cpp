// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a screen reader's characters, words, sentences and lines begin and end, by AT-SPI's rules: on small texts
// that show each rule (punctuation, Arabic, a leading space, an e-mail address, several lines, nothing at all), at
// the offsets where readers go wrong (-1, the start, the end, past it); then at every offset of the four pages'
// texts, each answer a span inside the text that holds the offset; then the same answers from the text blocks of
// the real window, where Qt's own walk would spin forever at the end of a block.

#include "Accessibility.h"
#include "HelpWindowFixture.h"
#include "TLabel.h"
#include "TestMain.h"
#include "TextBoundaries.h"

#include <QAccessible>
#include <QRegularExpression>
#include <climits>
#include <cstdint>
#include <set>

using zh::a11y::Boundary;
using zh::a11y::Granularity;
using zh::a11y::TextSpan;

Q_DECLARE_METATYPE(TextSpan)

namespace zh::a11y {
// How QCOMPARE prints a span.
char* toString(const TextSpan& span)
{
    return qstrdup(QByteArray("[" + QByteArray::number(span.start) + ", " + QByteArray::number(span.end) + ")"));
}
} // namespace zh::a11y
Q_DECLARE_METATYPE(Boundary)
Q_DECLARE_METATYPE(Granularity)

namespace {

constexpr std::int64_t kEnd = -1;

const QString kLatin = QStringLiteral("Hello, world. Yes!");
const QString kArabic = QStringLiteral(u"ملاحظة: اكتب الكلمة؟ نعم. حسنا!");
const QString kOneWord = QStringLiteral(u"ملاحظة");
const QString kLeadingSpace = QStringLiteral(" leading space");
const QString kMail = QStringLiteral("help@zorvane.example");
const QString kLines = QStringLiteral("one\ntwo three\nend");
const QString kFinalNewline = QStringLiteral("a\n");

const Boundary kBoundaries[] = {Boundary::Char, Boundary::WordStart, Boundary::WordEnd, Boundary::SentenceStart,
    Boundary::SentenceEnd, Boundary::LineStart, Boundary::LineEnd};
const Granularity kGranularities[]
    = {Granularity::Char, Granularity::Word, Granularity::Sentence, Granularity::Line, Granularity::Paragraph};

const char* nameOf(Boundary b)
{
    static const char* const names[]
        = {"char", "word-start", "word-end", "sentence-start", "sentence-end", "line-start", "line-end"};
    return names[std::size_t(b)];
}

const char* nameOf(Granularity g)
{
    static const char* const names[] = {"char", "word", "sentence", "line", "paragraph"};
    return names[std::size_t(g)];
}

// A span with what it covers, so that a failure shows the words it got.
QString shown(const QString& text, TextSpan span)
{
    const bool inside = 0 <= span.start && span.start <= span.end && span.end <= text.size();
    return QStringLiteral("[%1, %2) «%3»")
        .arg(span.start)
        .arg(span.end)
        .arg(inside ? text.mid(span.start, span.end - span.start) : QStringLiteral("outside the text"));
}

// The span at an offset holds it, as the boundary type counts its units: from a start, the offsets up to its end
// (the end of the text by its last unit); up to an end, those after its start (the start of the text by its
// first). Characters: only the offsets that are one.
bool holds(Boundary b, TextSpan span, int at, int length)
{
    if (b == Boundary::Char)
        return at < length ? span == TextSpan{at, at + 1} : span == TextSpan{length, length};
    const bool fromStart = b == Boundary::WordStart || b == Boundary::SentenceStart || b == Boundary::LineStart;
    if (fromStart)
        return span.start <= at && (at < span.end || (at == length && span.end == length));
    return span.end >= at && (span.start < at || (at == 0 && span.start == 0));
}

bool insideText(TextSpan span, int length)
{
    return 0 <= span.start && span.start <= span.end && span.end <= length;
}

// Every text block of the real window, by the accessible interface a screen reader reaches it through.
struct Block
{
    int page;
    QString name;
    QAccessibleInterface* iface;
};

} // namespace

class TestTextBoundaries : public QObject, protected HelpWindowFixture
{
    Q_OBJECT

    std::vector<Block> blocks()
    {
        std::vector<Block> found;
        for (int k = 0; k < pager()->pageCount(); ++k)
            for (TLabel* label : pager()->page(k)->findChildren<TLabel*>(Qt::FindDirectChildrenOnly))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label))
                    found.push_back({k, QStringLiteral("page %1, %2").arg(k).arg(label->objectName()), iface});
        return found;
    }

private slots:
    void initTestCase()
    {
        installAccessibility(zh::a11y::BridgeKind::AtSpi);
        openWindow();
    }
    void cleanupTestCase() { closeWindow(); }

    // At, before and after one offset: the unit there and its two neighbours.
    void unitsAroundAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Boundary>("boundary");
        QTest::addColumn<std::int64_t>("offset");
        QTest::addColumn<TextSpan>("at");
        QTest::addColumn<TextSpan>("before");
        QTest::addColumn<TextSpan>("after");
        const auto row = [](const char* what, const QString& text, Boundary b, std::int64_t offset, TextSpan at,
                             TextSpan before, TextSpan after) {
            QTest::addRow("%s %s @%lld", what, nameOf(b), static_cast<long long>(offset))
                << text << b << offset << at << before << after;
        };
        // "Hello, world. Yes!": words start at 0, 7, 14 and end at 5, 12, 17; the sentences start at 0 and 14
        // and end after their marks, at 13 and 18.
        row("latin", kLatin, Boundary::Char, 0, {0, 1}, {0, 0}, {1, 2});
        row("latin", kLatin, Boundary::Char, 17, {17, 18}, {16, 17}, {18, 18});
        row("latin", kLatin, Boundary::Char, kEnd, {18, 18}, {17, 18}, {18, 18});
        row("latin", kLatin, Boundary::WordStart, 0, {0, 7}, {0, 0}, {7, 14});
        row("latin", kLatin, Boundary::WordStart, 5, {0, 7}, {0, 0}, {7, 14}); // on the comma
        row("latin", kLatin, Boundary::WordStart, 6, {0, 7}, {0, 0}, {7, 14}); // on the space
        row("latin", kLatin, Boundary::WordStart, 7, {7, 14}, {0, 7}, {14, 18});
        row("latin", kLatin, Boundary::WordStart, 18, {14, 18}, {7, 14}, {18, 18});
        row("latin", kLatin, Boundary::WordStart, kEnd, {14, 18}, {7, 14}, {18, 18});
        row("latin", kLatin, Boundary::WordEnd, 0, {0, 5}, {0, 0}, {5, 12});
        row("latin", kLatin, Boundary::WordEnd, 5, {0, 5}, {0, 0}, {5, 12});
        row("latin", kLatin, Boundary::WordEnd, 6, {5, 12}, {0, 5}, {12, 17});
        row("latin", kLatin, Boundary::WordEnd, 17, {12, 17}, {5, 12}, {17, 18});
        row("latin", kLatin, Boundary::WordEnd, kEnd, {17, 18}, {12, 17}, {18, 18});
        row("latin", kLatin, Boundary::SentenceStart, 0, {0, 14}, {0, 0}, {14, 18});
        row("latin", kLatin, Boundary::SentenceStart, 13, {0, 14}, {0, 0}, {14, 18});
        row("latin", kLatin, Boundary::SentenceStart, 14, {14, 18}, {0, 14}, {18, 18});
        row("latin", kLatin, Boundary::SentenceStart, kEnd, {14, 18}, {0, 14}, {18, 18});
        row("latin", kLatin, Boundary::SentenceEnd, 0, {0, 13}, {0, 0}, {13, 18});
        row("latin", kLatin, Boundary::SentenceEnd, 13, {0, 13}, {0, 0}, {13, 18});
        row("latin", kLatin, Boundary::SentenceEnd, 14, {13, 18}, {0, 13}, {18, 18});
        row("latin", kLatin, Boundary::SentenceEnd, kEnd, {13, 18}, {0, 13}, {18, 18});
        row("latin", kLatin, Boundary::LineStart, 9, {0, 18}, {0, 0}, {18, 18});
        row("latin", kLatin, Boundary::LineEnd, kEnd, {0, 18}, {0, 0}, {18, 18});
        // Past the end, or before the start other than -1: nothing.
        for (const std::int64_t outside : {std::int64_t(19), std::int64_t(-2), std::int64_t(INT_MIN),
                 std::int64_t(INT_MAX) + 1, std::int64_t(INT64_MIN), std::int64_t(INT64_MAX)})
            for (const Boundary b : kBoundaries)
                row("latin", kLatin, b, outside, {}, {}, {});

        // "ملاحظة: اكتب الكلمة؟ نعم. حسنا!": words start at 0, 8, 13, 21, 26 and end at 6, 12, 19, 24, 30;
        // sentences end in '؟', '.' and '!', and start at 0, 21, 26.
        row("arabic", kArabic, Boundary::WordStart, 0, {0, 8}, {0, 0}, {8, 13});
        row("arabic", kArabic, Boundary::WordStart, 6, {0, 8}, {0, 0}, {8, 13}); // on the colon
        row("arabic", kArabic, Boundary::WordStart, kEnd, {26, 31}, {21, 26}, {31, 31});
        row("arabic", kArabic, Boundary::WordEnd, 0, {0, 6}, {0, 0}, {6, 12});
        row("arabic", kArabic, Boundary::WordEnd, 7, {6, 12}, {0, 6}, {12, 19});
        row("arabic", kArabic, Boundary::WordEnd, kEnd, {30, 31}, {24, 30}, {31, 31});
        row("arabic", kArabic, Boundary::SentenceStart, 0, {0, 21}, {0, 0}, {21, 26});
        row("arabic", kArabic, Boundary::SentenceStart, 20, {0, 21}, {0, 0}, {21, 26});
        row("arabic", kArabic, Boundary::SentenceStart, 21, {21, 26}, {0, 21}, {26, 31});
        row("arabic", kArabic, Boundary::SentenceStart, 31, {26, 31}, {21, 26}, {31, 31});
        row("arabic", kArabic, Boundary::SentenceEnd, 20, {0, 20}, {0, 0}, {20, 25});
        row("arabic", kArabic, Boundary::SentenceEnd, 21, {20, 25}, {0, 20}, {25, 31});
        row("arabic", kArabic, Boundary::SentenceEnd, kEnd, {25, 31}, {20, 25}, {31, 31});
        row("one word", kOneWord, Boundary::WordStart, kEnd, {0, 6}, {0, 0}, {6, 6});
        row("one word", kOneWord, Boundary::WordStart, 6, {0, 6}, {0, 0}, {6, 6});
        row("one word", kOneWord, Boundary::WordEnd, kEnd, {0, 6}, {0, 0}, {6, 6});
        row("one word", kOneWord, Boundary::SentenceStart, kEnd, {0, 6}, {0, 0}, {6, 6});
        row("one word", kOneWord, Boundary::SentenceEnd, 0, {0, 6}, {0, 0}, {6, 6});

        // " leading space": the space before the first word is a unit of its own from starts, and part of the
        // first word up to its end.
        row("leading space", kLeadingSpace, Boundary::WordStart, 0, {0, 1}, {0, 0}, {1, 9});
        row("leading space", kLeadingSpace, Boundary::WordStart, 1, {1, 9}, {0, 1}, {9, 14});
        row("leading space", kLeadingSpace, Boundary::WordEnd, 0, {0, 8}, {0, 0}, {8, 14});
        row("leading space", kLeadingSpace, Boundary::SentenceStart, 0, {0, 14}, {0, 0}, {14, 14});

        // "help@zorvane.example": words start at 0, 5, 13 and end at 4, 12, 20.
        row("mail", kMail, Boundary::WordStart, 4, {0, 5}, {0, 0}, {5, 13});
        row("mail", kMail, Boundary::WordStart, kEnd, {13, 20}, {5, 13}, {20, 20});
        row("mail", kMail, Boundary::WordStart, 20, {13, 20}, {5, 13}, {20, 20});
        row("mail", kMail, Boundary::WordEnd, 4, {0, 4}, {0, 0}, {4, 12});
        row("mail", kMail, Boundary::WordEnd, 5, {4, 12}, {0, 4}, {12, 20});
        row("mail", kMail, Boundary::WordEnd, kEnd, {12, 20}, {4, 12}, {20, 20});

        // "one\ntwo three\nend": newlines at 3 and 13. From starts a line takes its newline; up to ends, the
        // newline before it.
        row("lines", kLines, Boundary::LineStart, 0, {0, 4}, {0, 0}, {4, 14});
        row("lines", kLines, Boundary::LineStart, 3, {0, 4}, {0, 0}, {4, 14}); // on the newline
        row("lines", kLines, Boundary::LineStart, 4, {4, 14}, {0, 4}, {14, 17});
        row("lines", kLines, Boundary::LineStart, kEnd, {14, 17}, {4, 14}, {17, 17});
        row("lines", kLines, Boundary::LineEnd, 0, {0, 3}, {0, 0}, {3, 13});
        row("lines", kLines, Boundary::LineEnd, 3, {0, 3}, {0, 0}, {3, 13}); // the end of the first line
        row("lines", kLines, Boundary::LineEnd, 4, {3, 13}, {0, 3}, {13, 17});
        row("lines", kLines, Boundary::LineEnd, 14, {13, 17}, {3, 13}, {17, 17});
        row("lines", kLines, Boundary::LineEnd, kEnd, {13, 17}, {3, 13}, {17, 17});
        row("lines", kLines, Boundary::WordStart, 3, {0, 4}, {0, 0}, {4, 8});
        row("lines", kLines, Boundary::SentenceStart, 0, {0, 4}, {0, 0}, {4, 14});
        // After a final newline there is one more line, and it is empty.
        row("final newline", kFinalNewline, Boundary::LineStart, 1, {0, 2}, {0, 0}, {2, 2});
        row("final newline", kFinalNewline, Boundary::LineStart, kEnd, {2, 2}, {0, 2}, {2, 2});
        row("final newline", kFinalNewline, Boundary::LineEnd, 1, {0, 1}, {0, 0}, {1, 2});
        row("final newline", kFinalNewline, Boundary::LineEnd, kEnd, {1, 2}, {0, 1}, {2, 2});

        // Nothing to read: every answer is empty, wherever it is asked.
        for (const std::int64_t offset : {kEnd, std::int64_t(0), std::int64_t(1)})
            for (const Boundary b : kBoundaries)
                row("empty", QString(), b, offset, {}, {}, {});
    }
    void unitsAroundAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(Boundary, boundary);
        QFETCH(std::int64_t, offset);
        QFETCH(TextSpan, at);
        QFETCH(TextSpan, before);
        QFETCH(TextSpan, after);
        QCOMPARE(shown(text, zh::a11y::spanAt(text, offset, boundary)), shown(text, at));
        QCOMPARE(shown(text, zh::a11y::spanBefore(text, offset, boundary)), shown(text, before));
        QCOMPARE(shown(text, zh::a11y::spanAfter(text, offset, boundary)), shown(text, after));
    }

    // GetStringAtOffset: a word, a sentence or a line without what separates it from the next; a paragraph is a
    // line with its newline.
    void stringAtAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Granularity>("granularity");
        QTest::addColumn<std::int64_t>("offset");
        QTest::addColumn<TextSpan>("expected");
        const auto row
            = [](const char* what, const QString& text, Granularity g, std::int64_t offset, TextSpan expected) {
                  QTest::addRow("%s %s @%lld", what, nameOf(g), static_cast<long long>(offset))
                      << text << g << offset << expected;
              };
        row("latin", kLatin, Granularity::Char, 0, {0, 1});
        row("latin", kLatin, Granularity::Char, kEnd, {18, 18});
        row("latin", kLatin, Granularity::Word, 0, {0, 5});
        row("latin", kLatin, Granularity::Word, 4, {0, 5});
        row("latin", kLatin, Granularity::Word, 6, {0, 5}); // between words: the word before
        row("latin", kLatin, Granularity::Word, 7, {7, 12});
        row("latin", kLatin, Granularity::Word, kEnd, {14, 17});
        row("latin", kLatin, Granularity::Sentence, 0, {0, 13});
        row("latin", kLatin, Granularity::Sentence, 13, {0, 13});
        row("latin", kLatin, Granularity::Sentence, 14, {14, 18});
        row("latin", kLatin, Granularity::Sentence, kEnd, {14, 18});
        row("latin", kLatin, Granularity::Line, kEnd, {0, 18});
        row("latin", kLatin, Granularity::Paragraph, 3, {0, 18});
        row("arabic", kArabic, Granularity::Word, 0, {0, 6});
        row("arabic", kArabic, Granularity::Word, kEnd, {26, 30});
        row("arabic", kArabic, Granularity::Sentence, 5, {0, 20});
        row("arabic", kArabic, Granularity::Sentence, 22, {21, 25});
        row("arabic", kArabic, Granularity::Sentence, kEnd, {26, 31});
        row("one word", kOneWord, Granularity::Word, kEnd, {0, 6});
        row("one word", kOneWord, Granularity::Word, 3, {0, 6});
        row("leading space", kLeadingSpace, Granularity::Word, 0, {1, 8}); // before the first word: the first
        row("leading space", kLeadingSpace, Granularity::Sentence, 0, {0, 14});
        row("mail", kMail, Granularity::Word, kEnd, {13, 20});
        row("mail", kMail, Granularity::Word, 4, {0, 4});
        row("lines", kLines, Granularity::Line, 0, {0, 4});
        row("lines", kLines, Granularity::Line, 3, {0, 4}); // on the newline
        row("lines", kLines, Granularity::Line, 4, {4, 14});
        row("lines", kLines, Granularity::Line, kEnd, {14, 17});
        row("lines", kLines, Granularity::Paragraph, 3, {0, 4});
        row("lines", kLines, Granularity::Paragraph, kEnd, {14, 17});
        row("final newline", kFinalNewline, Granularity::Line, kEnd, {2, 2});
        for (const Granularity g : kGranularities) {
            row("latin", kLatin, g, 19, {});
            row("latin", kLatin, g, INT64_MIN, {});
            row("empty", QString(), g, kEnd, {});
            row("empty", QString(), g, 0, {});
        }
    }
    void stringAtAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(Granularity, granularity);
        QFETCH(std::int64_t, offset);
        QFETCH(TextSpan, expected);
        QCOMPARE(shown(text, zh::a11y::stringAt(text, offset, granularity)), shown(text, expected));
    }

    // GetText(start, end) on a text of ten characters.
    void textRange_data()
    {
        QTest::addColumn<std::int64_t>("start");
        QTest::addColumn<std::int64_t>("end");
        QTest::addColumn<TextSpan>("expected");
        QTest::newRow("all") << std::int64_t(0) << std::int64_t(10) << TextSpan{0, 10};
        QTest::newRow("to the end") << std::int64_t(3) << kEnd << TextSpan{3, 10};
        QTest::newRow("reversed") << std::int64_t(5) << std::int64_t(2) << TextSpan{5, 5};
        QTest::newRow("int extremes") << std::int64_t(INT_MIN) << std::int64_t(INT_MAX) << TextSpan{0, 10};
        QTest::newRow("int64 extremes") << std::int64_t(INT64_MIN) << std::int64_t(INT64_MAX) << TextSpan{0, 10};
        QTest::newRow("past the end") << std::int64_t(11) << std::int64_t(20) << TextSpan{10, 10};
        QTest::newRow("before the start") << std::int64_t(-5) << std::int64_t(-2) << TextSpan{0, 0};
        QTest::newRow("over the start") << std::int64_t(-5) << std::int64_t(3) << TextSpan{0, 3};
        QTest::newRow("over the end") << std::int64_t(8) << std::int64_t(INT64_MAX) << TextSpan{8, 10};
        QTest::newRow("nothing") << std::int64_t(4) << std::int64_t(4) << TextSpan{4, 4};
    }
    void textRange()
    {
        QFETCH(std::int64_t, start);
        QFETCH(std::int64_t, end);
        QFETCH(TextSpan, expected);
        QCOMPARE(zh::a11y::textRange(10, start, end), expected);
        QCOMPARE(zh::a11y::textRange(0, start, end), TextSpan{});
    }

    // The bus's numbers: AT-SPI's seven boundary types and five granularities, and nothing else.
    void busNumbers()
    {
        for (const Boundary b : kBoundaries)
            QCOMPARE(zh::a11y::boundaryFromBus(std::uint32_t(b)), std::optional<Boundary>(b));
        for (const Granularity g : kGranularities)
            QCOMPARE(zh::a11y::granularityFromBus(std::uint32_t(g)), std::optional<Granularity>(g));
        for (const std::uint32_t outside : {7u, 99u, 0xFFFFFFFFu})
            QVERIFY(!zh::a11y::boundaryFromBus(outside));
        for (const std::uint32_t outside : {5u, 99u, 0xFFFFFFFFu})
            QVERIFY(!zh::a11y::granularityFromBus(outside));
        QCOMPARE(zh::a11y::boundaryFromQt(QAccessible::CharBoundary), Boundary::Char);
        QCOMPARE(zh::a11y::boundaryFromQt(QAccessible::WordBoundary), Boundary::WordStart);
        QCOMPARE(zh::a11y::boundaryFromQt(QAccessible::SentenceBoundary), Boundary::SentenceStart);
        QCOMPARE(zh::a11y::boundaryFromQt(QAccessible::LineBoundary), Boundary::LineStart);
        QCOMPARE(zh::a11y::boundaryFromQt(QAccessible::ParagraphBoundary), Boundary::LineStart);
    }

    // Every offset of every page's text, for every type: a span inside the text, holding the offset, with its
    // neighbours next to it, so that reading unit by unit from either end covers the text once.
    void everyOffsetOfThePages()
    {
        const std::vector<Block> found = blocks();
        std::set<int> pagesRead;
        qsizetype characters = 0;
        for (const Block& block : found) {
            const QString text = block.iface->text(QAccessible::Name);
            if (!text.isEmpty())
                pagesRead.insert(block.page);
            characters += text.size();
            const int n = int(text.size());
            for (const Boundary b : kBoundaries) {
                QString walked;
                for (int at = -1; at <= n + 1; ++at) {
                    const auto where
                        = QStringLiteral("%1, %2 at %3 of %4").arg(block.name).arg(nameOf(b)).arg(at).arg(n);
                    const TextSpan here = zh::a11y::spanAt(text, at, b);
                    const TextSpan before = zh::a11y::spanBefore(text, at, b);
                    const TextSpan after = zh::a11y::spanAfter(text, at, b);
                    if (at > n) {
                        QVERIFY2(here == TextSpan{} && before == TextSpan{} && after == TextSpan{}, qPrintable(where));
                        continue;
                    }
                    QVERIFY2(insideText(here, n) && insideText(before, n) && insideText(after, n), qPrintable(where));
                    const int offset = at < 0 ? n : at;
                    QVERIFY2(holds(b, here, offset, n), qPrintable(where + QLatin1Char(' ') + shown(text, here)));
                    QVERIFY2(before.start == before.end || before.end == here.start,
                        qPrintable(where + QLatin1Char(' ') + shown(text, before)));
                    QVERIFY2(after.start == after.end || after.start == here.end,
                        qPrintable(where + QLatin1Char(' ') + shown(text, after)));
                    if (at >= 0 && b != Boundary::Char && (walked.isEmpty() || here.start >= walked.size()))
                        walked += text.mid(here.start, here.end - here.start);
                }
                if (b != Boundary::Char)
                    QCOMPARE(walked, text);
            }
            const bool hasWords = text.contains(QRegularExpression(QStringLiteral("\\w")));
            for (const Granularity g : kGranularities)
                for (int at = -1; at <= n + 1; ++at) {
                    const TextSpan span = zh::a11y::stringAt(text, at, g);
                    const auto where = QStringLiteral("%1, %2 at %3: %4")
                                           .arg(block.name)
                                           .arg(nameOf(g))
                                           .arg(at)
                                           .arg(shown(text, span));
                    QVERIFY2(at > n ? span == TextSpan{} : insideText(span, n), qPrintable(where));
                    if (at > n)
                        continue;
                    const int offset = at < 0 ? n : at;
                    // A line holds the offset, and a newline only as its last character; the next line starts at
                    // its end, where a reader reading on asks.
                    if (g == Granularity::Line) {
                        const QString line = text.mid(span.start, span.end - span.start);
                        QVERIFY2(span.start <= offset && offset <= span.end
                                && !line.first(std::max<qsizetype>(line.size() - 1, 0)).contains(u'\n')
                                && (span.end == n || zh::a11y::stringAt(text, span.end, g).start == span.end),
                            qPrintable(where));
                    }
                    if (g == Granularity::Sentence || g == Granularity::Paragraph)
                        QVERIFY2(
                            span.start <= offset && (offset < span.end || offset == n || g == Granularity::Sentence),
                            qPrintable(where));
                    if (g == Granularity::Word && hasWords)
                        QVERIFY2(span.end > span.start, qPrintable(where));
                }
        }
        QCOMPARE(int(pagesRead.size()), pager()->pageCount());
        QVERIFY2(characters > 2000, qPrintable(QString::number(characters)));
    }

    // The window's text blocks answer by these rules, through the interface Qt's bridges call: at the end of
    // every block, where Qt's own textAtOffset never returns, and at the start, inside and past the end.
    void theBlocksAnswerByTheRules()
    {
        const std::vector<Block> found = blocks();
        QVERIFY(found.size() >= 4);
        // First the end of each block that ends in a word: Qt's own walk never comes back from there.
        int endInAWord = 0;
        for (const Block& block : found) {
            const QString all = block.iface->text(QAccessible::Name);
            if (all.isEmpty() || !all.back().isLetterOrNumber())
                continue;
            ++endInAWord;
            for (const QAccessible::TextBoundaryType type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary})
                for (const int offset : {int(all.size()), -1}) {
                    int start = -7;
                    int end = -7;
                    const QString got = block.iface->textInterface()->textAtOffset(offset, type, &start, &end);
                    const TextSpan expected = zh::a11y::spanAt(all, offset, zh::a11y::boundaryFromQt(type));
                    QCOMPARE(shown(all, {start, end}), shown(all, expected));
                    QCOMPARE(got, all.mid(expected.start, expected.end - expected.start));
                }
        }
        QVERIFY(endInAWord > 0);

        const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
            QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary, QAccessible::LineBoundary};
        for (const Block& block : found) {
            QAccessibleTextInterface* text = block.iface->textInterface();
            QVERIFY2(text, qPrintable(block.name));
            const QString all = block.iface->text(QAccessible::Name);
            const int n = text->characterCount();
            QCOMPARE(n, int(all.size()));
            for (const QAccessible::TextBoundaryType type : types)
                for (const int offset : {-1, 0, n / 2, n - 1, n, n + 1, INT_MIN, INT_MAX}) {
                    const Boundary b = zh::a11y::boundaryFromQt(type);
                    const auto where = QStringLiteral("%1, %2 at %3").arg(block.name).arg(nameOf(b)).arg(offset);
                    int start = -7;
                    int end = -7;
                    QString got = text->textAtOffset(offset, type, &start, &end);
                    QCOMPARE(shown(all, {start, end}), shown(all, zh::a11y::spanAt(all, offset, b)));
                    QVERIFY2(got == all.mid(start, end - start), qPrintable(where));
                    got = text->textBeforeOffset(offset, type, &start, &end);
                    QCOMPARE(shown(all, {start, end}), shown(all, zh::a11y::spanBefore(all, offset, b)));
                    QVERIFY2(got == all.mid(start, end - start), qPrintable(where));
                    got = text->textAfterOffset(offset, type, &start, &end);
                    QCOMPARE(shown(all, {start, end}), shown(all, zh::a11y::spanAfter(all, offset, b)));
                    QVERIFY2(got == all.mid(start, end - start), qPrintable(where));
                }
            int start = -7;
            int end = -7;
            QCOMPARE(text->textAtOffset(3, QAccessible::NoBoundary, &start, &end), all);
            QCOMPARE(shown(all, {start, end}), shown(all, {0, n}));
            QCOMPARE(text->textBeforeOffset(3, QAccessible::NoBoundary, &start, &end), QString());
            QCOMPARE(shown(all, {start, end}), shown(all, {0, 0}));
            QCOMPARE(text->textAfterOffset(3, QAccessible::NoBoundary, &start, &end), QString());
            QCOMPARE(shown(all, {start, end}), shown(all, {n, n}));

            // GetText's ranges, the widest and the reversed among them; and points as far out as a caller can
            // send, on a line of the block and off it.
            QCOMPARE(text->text(INT_MIN, INT_MAX), all);
            QCOMPARE(text->text(0, n), all);
            QCOMPARE(text->text(5, 2), QString());
            QCOMPARE(text->text(n + 1, n + 5), QString());
            const int y = text->characterRect(0).center().y();
            for (const QPoint point :
                {QPoint(INT_MIN, y), QPoint(INT_MAX, y), QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)}) {
                const int offset = text->offsetAtPoint(point);
                QVERIFY2(offset >= -1 && offset < n, qPrintable(block.name));
            }
            QVERIFY(text->offsetAtPoint(QPoint(INT_MIN, y)) >= 0);
        }
    }
};

ZH_TEST_MAIN(TestTextBoundaries)
#include "test_text_boundaries.moc"
