#pragma once

// The tab pager: a strip of tabs across the top and, below it, the selected page.

#include <QWidget>
#include <vector>

class TAdvOfficePager;

class TAdvOfficePage : public QWidget
{
    Q_OBJECT

public:
    TAdvOfficePage(TAdvOfficePager* pager, const QString& name, const QString& caption);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

class TAdvOfficePager : public QWidget
{
    Q_OBJECT

public:
    TAdvOfficePager(QWidget* parent, const QString& name, const QRect& box);

    // Pages join the strip in tab order; the first one added is selected.
    void addPage(TAdvOfficePage* page);
    int pageCount() const { return int(m_pages.size()); }
    TAdvOfficePage* page(int index) const { return m_pages.at(std::size_t(index)); }
    int activePageIndex() const { return m_active; }
    TAdvOfficePage* activePage() const { return m_active < 0 ? nullptr : page(m_active); }
    void setActivePageIndex(int index);

    // The rectangle every page occupies, below the strip.
    static QRect pageRect(const QSize& pagerSize);
    // The tab under a point of the pager, or -1.
    int tabAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<TAdvOfficePage*> m_pages;
    int m_active = -1;
};
