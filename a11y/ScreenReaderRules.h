// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What screen readers are told about the pager and the texts, as plain rules without widgets: each tab's state
// bits for the page shown, the events a page switch posts, the language of a run of text, and where an inset
// block is heard within the block it stands in.

#include <QAccessible>
#include <QRect>
#include <QString>
#include <vector>

namespace zh::a11y {

// How the platform's bridge reads the tabs. AT-SPI reads a tab's `selected` state; Qt's UI Automation plugin
// reads `focused` instead (IsSelected, the tab list's selection) and leaves `invisible` children out.
enum class BridgeKind { AtSpi, UiAutomation };

struct TabFacts
{
    bool selected = false;
    bool focused = false; // never the keyboard focus: what UI Automation reads as selected
    bool invisible = false;
    friend bool operator==(const TabFacts&, const TabFacts&) = default;
};

// Tab `index` while page `shown` is up. Every tab is there and showing, whichever page is shown.
TabFacts tabFacts(BridgeKind kind, int index, int shown);

struct TabEvent
{
    QAccessible::Event type;
    int tab;
    friend bool operator==(const TabEvent&, const TabEvent&) = default;
};

// What a switch from page `previous` to page `current` posts on the tabs, in order; the pages' texts post their
// own show and hide events. Nothing when the page stays.
std::vector<TabEvent> switchEvents(BridgeKind kind, int previous, int current);

// A run of text in one language, [start, end).
struct LanguageRun
{
    int start = 0;
    int end = 0;
    QString language;
    friend bool operator==(const LanguageRun&, const LanguageRun&) = default;
};

// The run around `offset`: Arabic letters are Arabic ("ar"), Latin letters in `latinLetters`, the language the text
// says they are in. Spaces, digits and punctuation belong to the run before them, or, at the start, to the one after.
LanguageRun languageRunAt(QStringView text, int offset, const QString& latinLetters);

// Where within a line's text an inset is heard: the first offset whose caret lies on the far side of the inset's
// middle, in reading order. `caretX` gives the caret's x for offsets 0 to length; `rightToLeft` the reading order.
int insetOffset(const std::vector<qreal>& caretX, qreal insetMiddle, bool rightToLeft);

} // namespace zh::a11y
