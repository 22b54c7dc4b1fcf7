// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TLabel.h"

#include <QPainter>
#include <QTextOption>

namespace {

// Room around the box for glyph parts that stand out of it (the Arabic face reaches deeper than Arial).
constexpr int kInkMargin = 6;

} // namespace

TLabel::TLabel(QWidget* parent, const QString& name, const QRect& stored, const TFontDesc& font, TBiDiMode mode,
    const QString& caption)
    : QWidget(parent)
    , m_bounds(stored)
    , m_caption(caption)
    , m_font(font)
    , m_mode(mode)
    , m_lineHeight(::lineHeight(font))
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(blockReach(stored, mode, lineCount(), m_lineHeight, parent ? parent->width() : 0, kInkMargin));
}

TLabel::~TLabel() = default;

void TLabel::layOut() const
{
    if (m_laidOut)
        return;
    m_laidOut = true;

    const QFont qfont = makeFont(m_font);
    QTextOption option;
    option.setTextDirection(m_mode == TBiDiMode::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    // Trailing spaces count in a line's width, as the layout's sizes were measured.
    option.setFlags(QTextOption::IncludeTrailingSpaces);

    // Shaping and bidi run once here; painting only draws the prepared lines.
    std::vector<qreal> widths;
    for (const QString& text : splitCaption(m_caption)) {
        auto layout = std::make_unique<QTextLayout>(text, qfont);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(1e6);
        layout->endLayout();
        const qreal width = line.naturalTextWidth();
        line.setLineWidth(width);
        widths.push_back(width);
        m_lines.push_back({std::move(layout), width});
    }
    m_bounds = autoSizedBox(m_bounds, m_mode, widths, m_lineHeight);

    const int base = baseline(m_font);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        QTextLine line = m_lines[i].layout->lineAt(0);
        const qreal x = lineLeft(m_bounds.width(), m_lines[i].width, m_mode);
        line.setPosition(QPointF(x, qreal(i) * m_lineHeight + base - line.ascent()));
    }
}

void TLabel::showEvent(QShowEvent* event)
{
    layOut(); // before the window is mapped, not while it waits for its first paint
    QWidget::showEvent(event);
}

void TLabel::paintEvent(QPaintEvent*)
{
    layOut();
    QPainter painter(this);
    painter.translate(m_bounds.topLeft() - pos());
    painter.setPen(toQColor(m_font.color));
    for (const Line& line : m_lines)
        line.layout->draw(&painter, QPointF());
}
