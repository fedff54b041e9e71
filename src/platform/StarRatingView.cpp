/*
 * Draws a row of kStarCount star pixmaps in the widget. The first m_rating stars use the "star"
 * image and the rest use "star_k". Each star is scaled to m_starSize, the stars are spaced by
 * m_spacing, and the row is centred vertically. Each setter schedules a repaint, and the size and
 * spacing setters also update the layout hint. imageNameAt makes the same per-index choice that
 * paintEvent makes.
 */
#include "platform/StarRatingView.h"

#include "platform/Images.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

StarRatingView::StarRatingView(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pass through to whatever lies beneath, so the row only shows a rating and never takes
    // input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int StarRatingView::rating() const
{
    return m_rating;
}

void StarRatingView::setRating(int stars)
{
    // setRating(9) stores 5 and setRating(-1) stores 0; an unchanged value skips the repaint.
    const int clamped = std::clamp(stars, 0, kStarCount);
    if (clamped == m_rating)
        return;
    m_rating = clamped;
    update();
}

QSizeF StarRatingView::starSize() const
{
    return m_starSize;
}

void StarRatingView::setStarSize(const QSizeF &size)
{
    m_starSize = size;
    updateGeometry();
    update();
}

qreal StarRatingView::spacing() const
{
    return m_spacing;
}

void StarRatingView::setSpacing(qreal spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

QString StarRatingView::imageNameAt(int index) const
{
    return index < m_rating ? QStringLiteral("star") : QStringLiteral("star_k");
}

QSize StarRatingView::sizeHint() const
{
    // Five widths plus four gaps, rounded up; 15-point stars 2 apart give ceil(75 + 8) = 83 by 15.
    return QSize(int(std::ceil(kStarCount * m_starSize.width() + (kStarCount - 1) * m_spacing)),
                 int(std::ceil(m_starSize.height())));
}

void StarRatingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap filled = Images::named(QStringLiteral("star"));
    const QPixmap empty = Images::named(QStringLiteral("star_k"));
    const qreal y = (height() - m_starSize.height()) / 2;
    for (int i = 0; i < kStarCount; ++i) {
        const QPixmap &star = i < m_rating ? filled : empty;
        // Star i starts at i × (width + spacing); with 15 and 2, the last star starts at 68.
        const QRectF target(i * (m_starSize.width() + m_spacing), y, m_starSize.width(), m_starSize.height());
        p.drawPixmap(target, star, QRectF(QPointF(0, 0), star.size()));
    }
}
