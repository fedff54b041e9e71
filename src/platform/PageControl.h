#pragma once

#include <QColor>
#include <QWidget>

// The phone's page indicator: one dot per page, the current one brighter. A tap left or right
// of the current dot moves one page that way.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    // An indicator of no pages.
    explicit PageControl(QWidget *parent = nullptr);

    // How many dots are shown.
    int numberOfPages() const;
    // Sets how many dots are shown (the current page stays within them).
    void setNumberOfPages(int pages);
    // The page whose dot is marked.
    int currentPage() const;
    // Marks the dot of `page` (kept within the pages).
    void setCurrentPage(int page);
    // Whether the indicator hides itself for a single page.
    bool hidesForSinglePage() const;
    // Hides the indicator while there is only one page.
    void setHidesForSinglePage(bool hides);
    // The colour of the dots that are not current (translucent white by default).
    void setPageIndicatorColor(const QColor &color);
    // The colour of the current dot (white by default).
    void setCurrentPageIndicatorColor(const QColor &color);
    // The width and height the dots of `pages` pages take.
    static QSize sizeForNumberOfPages(int pages);

signals:
    // The user moved the current page by tapping beside the current dot.
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateVisibility();
    qreal dotX(int page) const;

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_color = QColor(255, 255, 255, 110);
    QColor m_currentColor = Qt::white;
};
