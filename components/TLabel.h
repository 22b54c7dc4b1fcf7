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
    // Sizes itself to its text at once; `stored` is the box the layout gives.
    TLabel(QWidget* parent, const QString& name, const QRect& stored, const TFontDesc& font, TBiDiMode mode,
        const QString& caption);
    ~TLabel() override;

    // The block's box in its parent, as sized to its text. The widget itself reaches a little further,
    // so that accents and tails standing out of the box are drawn, not cut off.
    QRect boundsRect() const { return m_bounds; }
    QString caption() const { return m_caption; }
    TBiDiMode biDiMode() const { return m_mode; }
    const TFontDesc& fontDesc() const { return m_font; }
    int lineCount() const { return int(m_lines.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line
    {
        std::unique_ptr<QTextLayout> layout;
        qreal width = 0;
    };

    QRect m_bounds;
    QString m_caption;
    TFontDesc m_font;
    TBiDiMode m_mode;
    int m_lineHeight = 0;
    std::vector<Line> m_lines;
};
