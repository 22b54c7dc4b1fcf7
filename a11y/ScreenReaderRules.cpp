#include "ScreenReaderRules.h"

#include <algorithm>

namespace zh::a11y {

namespace {

const QString Arabic = QStringLiteral("ar");
const QString French = QStringLiteral("fr");

// The language a character's script speaks for, or none for spaces, digits and punctuation.
QString scriptLanguage(QChar c)
{
    if (!c.isLetter())
        return QString();
    switch (c.script()) {
    case QChar::Script_Arabic:
        return Arabic;
    case QChar::Script_Latin:
        return French;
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

LanguageRun languageRunAt(QStringView text, int offset)
{
    const int n = int(text.size());
    if (n == 0)
        return {0, 0, Arabic};
    offset = std::clamp(offset, 0, n - 1);
    // Each character's language, neutrals taking the one before them, leading neutrals the first one after.
    std::vector<QString> languages(static_cast<std::size_t>(n));
    QString last;
    for (int i = 0; i < n; ++i) {
        const QString own = scriptLanguage(text[i]);
        if (!own.isEmpty())
            last = own;
        languages[std::size_t(i)] = last;
    }
    const QString first = objectLanguage(text);
    for (int i = 0; i < n && languages[std::size_t(i)].isEmpty(); ++i)
        languages[std::size_t(i)] = first;
    const QString& language = languages[std::size_t(offset)];
    int start = offset;
    while (start > 0 && languages[std::size_t(start - 1)] == language)
        --start;
    int end = offset + 1;
    while (end < n && languages[std::size_t(end)] == language)
        ++end;
    return {start, end, language};
}

QString objectLanguage(QStringView text)
{
    for (QChar c : text)
        if (QString own = scriptLanguage(c); !own.isEmpty())
            return own;
    return Arabic;
}

int insetLine(const QRect& inset, int insetLines, const QRect& host, int hostLineHeight, int hostLines)
{
    if (insetLines != 1 || hostLineHeight <= 0 || inset == host || inset.left() < host.left()
        || inset.right() > host.right())
        return -1;
    const int middle = inset.top() + inset.height() / 2;
    const int line = (middle - host.top()) / hostLineHeight;
    return middle >= host.top() && line < hostLines ? line : -1;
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
