// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A static text block: lines at fixed heights, no wrapping, transparent, no input.

#include "FontDesc.h"
#include "LabelLayout.h"

#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <vector>

class TLabel : public QWidget
{
    Q_OBJECT

public:
    // `stored` is the box the layout gives. The text is shaped, and the box sized to it, when the block is first
    // shown, painted or asked for its box, not before: shaping is most of what a block costs, and blocks on pages
    // nobody opens need none. The widget's own geometry does not wait for it.
    TLabel(QWidget* parent, const QString& name, const QRect& stored, const TFontDesc& font, TBiDiMode mode,
        const QString& caption);
    ~TLabel() override;

    // The block's box in its parent, as sized to its text. The widget itself reaches further: across to wherever
    // the text could reach, and round it for accents and tails standing out of the box, drawn, not cut off.
    QRect boundsRect() const
    {
        layOut();
        return m_bounds;
    }
    QString caption() const { return m_caption; }
    TBiDiMode biDiMode() const { return m_mode; }
    const TFontDesc& fontDesc() const { return m_font; }
    int lineCount() const { return int(splitCaption(m_caption).size()); }

    int lineHeight() const { return m_lineHeight; }
    // Line `index` as shaped and placed in the box (box coordinates); shapes the text first if need be.
    const QTextLayout& lineLayout(int index) const
    {
        layOut();
        return *m_lines.at(std::size_t(index)).layout;
    }

    // Shapes the text and sizes the box to it, once; nothing anybody sees changes, hence const.
    void layOut() const;
    bool isLaidOut() const { return m_laidOut; }

    // What a screen reader hears of the block beyond its text, as its page states it: the language it is in and
    // that of the Latin letters among its others, and the block in one of whose lines it is heard, if any.
    struct Heard
    {
        QString language;
        QString latinLetters;
        const TLabel* host = nullptr;
        int hostLine = -1;
    };
    const Heard& heard() const { return m_heard; }
    void setHeard(const Heard& heard) { m_heard = heard; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line
    {
        std::unique_ptr<QTextLayout> layout;
        qreal width = 0;
    };

    mutable QRect m_bounds;
    QString m_caption;
    TFontDesc m_font;
    TBiDiMode m_mode;
    int m_lineHeight = 0;
    mutable std::vector<Line> m_lines;
    mutable bool m_laidOut = false;
    Heard m_heard;
};
