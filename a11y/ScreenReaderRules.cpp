// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenReaderRules.h"

#include <algorithm>
#include <utility>

namespace zh::a11y {

namespace {

const QString Arabic = QStringLiteral("ar");

// The language a character's script speaks for, or none for spaces, digits and punctuation.
QString scriptLanguage(QChar c, const QString& latinLetters)
{
    if (!c.isLetter())
        return QString();
    switch (c.script()) {
    case QChar::Script_Arabic:
        return Arabic;
    case QChar::Script_Latin:
        return latinLetters;
    default:
        return QString();
    }
}

} // namespace

TabFacts tabFacts(BridgeKind kind, int index, int shown)
{
    const bool isShown = index == shown;
    return {isShown, kind == BridgeKind::UiAutomation && isShown, false};
}

std::vector<TabEvent> switchEvents(BridgeKind kind, int previous, int current)
{
    if (previous == current || current < 0)
        return {};
    if (kind == BridgeKind::UiAutomation)
        return {{QAccessible::SelectionAdd, current}}; // the one event Qt turns into ElementSelected
    std::vector<TabEvent> events;
    if (previous >= 0)
        events.push_back({QAccessible::SelectionRemove, previous});
    events.push_back({QAccessible::Selection, current});
    return events;
}

LanguageRun languageRunAt(QStringView text, int offset, const QString& latinLetters)
{
    const int n = int(text.size());
    if (n == 0)
        return {0, 0, Arabic};
    offset = std::clamp(offset, 0, n - 1);
    // Leading neutrals take the first letter's language (Arabic where there is none); a run ends only where a
    // letter speaks another.
    LanguageRun run{0, n, Arabic};
    for (QChar c : text)
        if (QString own = scriptLanguage(c, latinLetters); !own.isEmpty()) {
            run.language = std::move(own);
            break;
        }
    for (int i = 0; i < n; ++i) {
        QString own = scriptLanguage(text[i], latinLetters);
        if (own.isEmpty() || own == run.language)
            continue;
        if (i > offset) {
            run.end = i;
            break;
        }
        run = {i, n, std::move(own)};
    }
    return run;
}

int insetOffset(const std::vector<qreal>& caretX, qreal insetMiddle, bool rightToLeft)
{
    const int length = int(caretX.size()) - 1;
    for (int i = 0; i <= length; ++i) {
        const qreal x = caretX[std::size_t(i)];
        if (rightToLeft ? x < insetMiddle : x > insetMiddle)
            return i;
    }
    return std::max(length, 0);
}

} // namespace zh::a11y
