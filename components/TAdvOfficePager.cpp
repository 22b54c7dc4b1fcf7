#include "TAdvOfficePager.h"

#include "FontDesc.h"
#include "TColor.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr TColor kStripColor = rgb(191, 219, 255);
constexpr TColor kPageColor = rgb(255, 254, 230);
constexpr int kStripHeight = 26;
constexpr int kPageMargin = 1;
constexpr int kStartMargin = 4;
constexpr int kTabWidth = 125;
constexpr int kTabSpacing = 4;
constexpr int kTabsTop = 4;

QRect tabRect(int k)
{
    const int left = kPageMargin + kStartMargin + (kTabWidth + kTabSpacing) * k;
    return QRect(left, kTabsTop, kTabWidth, kStripHeight - kTabsTop);
}

} // namespace

TAdvOfficePage::TAdvOfficePage(TAdvOfficePager* pager, const QString& name, const QString& caption)
    : QWidget(pager)
    , m_caption(caption)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(TAdvOfficePager::pageRect(pager->size()));
    hide();
}

void TAdvOfficePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(kPageColor));
}

TAdvOfficePager::TAdvOfficePager(QWidget* parent, const QString& name, const QRect& box)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(box);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TAdvOfficePager::pageRect(const QSize& pagerSize)
{
    return QRect(kPageMargin, kStripHeight, pagerSize.width() - 2 * kPageMargin, pagerSize.height() - kStripHeight - 2);
}

void TAdvOfficePager::addPage(TAdvOfficePage* page)
{
    m_pages.push_back(page);
    if (m_active < 0)
        setActivePageIndex(0);
}

void TAdvOfficePager::setActivePageIndex(int index)
{
    if (index == m_active || index < 0 || index >= pageCount())
        return;
    TAdvOfficePage* previous = activePage();
    if (previous)
        previous->hide();
    m_active = index;
    activePage()->show();
    activePage()->raise();
    update();

    QAccessible::State selected;
    selected.selected = true;
    for (TAdvOfficePage* page : {previous, activePage()}) {
        if (!page)
            continue;
        QAccessibleStateChangeEvent event(page, selected);
        QAccessible::updateAccessibility(&event);
    }
}

int TAdvOfficePager::tabAt(const QPoint& pos) const
{
    for (int k = 0; k < pageCount(); ++k)
        if (tabRect(k).contains(pos))
            return k;
    return -1;
}

void TAdvOfficePager::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(kStripColor));
    painter.setFont(makeFont({TFontFace::Tahoma, 11, false, clWindowText}));
    for (int k = 0; k < pageCount(); ++k) {
        const QRect tab = tabRect(k);
        painter.fillRect(tab, toQColor(k == m_active ? kPageColor : clWhite));
        painter.setPen(toQColor(rgb(21, 66, 139)));
        painter.drawText(tab.adjusted(11, 0, -1, 4), Qt::AlignCenter, page(k)->caption());
    }
}

void TAdvOfficePager::mousePressEvent(QMouseEvent* event)
{
    const int tab = tabAt(event->position().toPoint());
    if (tab >= 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        setActivePageIndex(tab);
}
