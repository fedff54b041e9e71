/*
 * Draws one dot per page, the dots 16 apart and centred in the widget, and moves the current page
 * by one when a tap is released. Every setter keeps the current page within zero and pages minus
 * one, then repaints.
 */
#include "platform/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr qreal kGap = 16.0;
constexpr qreal kRadius = 3.5;
} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageControl"));
    setAttribute(Qt::WA_TranslucentBackground);
}

int PageControl::numberOfPages() const
{
    return m_pages;
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // With zero pages the range is [0, 0], so the current page stays 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    update();
}

int PageControl::currentPage() const
{
    return m_current;
}

void PageControl::setCurrentPage(int page)
{
    page = std::clamp(page, 0, std::max(0, m_pages - 1));
    if (page == m_current)
        return;
    m_current = page;
    update();
}

bool PageControl::hidesForSinglePage() const
{
    return m_hidesForSinglePage;
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::setPageIndicatorColor(const QColor &color)
{
    m_color = color;
    update();
}

void PageControl::setCurrentPageIndicatorColor(const QColor &color)
{
    m_currentColor = color;
    update();
}

QSize PageControl::sizeForNumberOfPages(int pages)
{
    // For five pages this gives 4 × 16 + 14 = 78 wide and 21 high.
    return QSize(int(std::max(0, pages - 1) * kGap + 4 * kRadius), int(6 * kRadius));
}

void PageControl::updateVisibility()
{
    // The indicator is shown or hidden only while the flag is set; turning the flag off leaves its
    // visibility as it was.
    if (m_hidesForSinglePage)
        setVisible(m_pages > 1);
}

qreal PageControl::dotX(int page) const
{
    // For a width of 100 and three pages, start is (100 - 32) / 2 = 34, so the dots sit at 34, 50
    // and 66.
    const qreal start = (width() - kGap * (m_pages - 1)) / 2.0;
    return start + kGap * page;
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentColor : m_color);
        painter.drawEllipse(QPointF(dotX(i), height() / 2.0), kRadius, kRadius);
    }
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted so that the release also comes to this widget rather than a parent.
    event->accept();
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_pages <= 1 || !rect().contains(event->position().toPoint()))
        return;
    const int before = m_current;
    // setCurrentPage clamps the target, so a tap beyond the first or last dot does not wrap and
    // emits nothing.
    setCurrentPage(event->position().x() < dotX(m_current) ? m_current - 1 : m_current + 1);
    if (m_current != before)
        emit valueChanged(m_current);
}
