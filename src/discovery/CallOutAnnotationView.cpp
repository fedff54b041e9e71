/*
 * Draws a map callout as a white rounded box with an arrow pointing down, hosts one content widget
 * in the box, and reports taps to a delegate it holds weakly. setContent resizes the whole bubble
 * to the content plus kArrowHeight, and paintEvent derives the box and the arrow from that size.
 * The content view ignores the mouse, so releases reach the bubble, which tells the delegate
 * whether the tap fell in the right-hand kRightWidth points.
 */
#include "discovery/CallOutAnnotationView.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CallOutAnnotationView::CallOutAnnotationView(const std::shared_ptr<MapAnnotation> &annotation, const QString &reuseIdentifier,
                                             CallOutAnnotationViewDelegate *delegate, QWidget *parent)
    : MapAnnotationView(annotation, reuseIdentifier, parent)
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("callOutAnnotationView"));
    setCanShowCallout(false);
    // Over every mark, the user's own too.
    setZPriority(kZPriorityMax);
    // It stands above the pin.
    setCenterOffset(QPoint(0, -45));
    // This is the default size until content arrives: a 48-point box plus the 15-point arrow.
    resize(240, 63);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("calloutContent"));
    m_contentView->setGeometry(0, 0, width(), height() - kArrowHeight);
    // Taps go to the bubble, which knows which part was hit.
    m_contentView->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 160));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(6);
    setGraphicsEffect(shadow);
}

void CallOutAnnotationView::setContent(QWidget *content)
{
    // Old content is only scheduled for deletion here; a null argument just clears the bubble.
    for (QObject *child : m_contentView->children()) {
        if (auto *old = qobject_cast<QWidget *>(child))
            old->deleteLater();
    }
    if (!content)
        return;
    content->setParent(m_contentView);
    content->move(0, 0);
    content->show();
    resize(content->width(), content->height() + kArrowHeight);
    m_contentView->setGeometry(0, 0, content->width(), content->height());
}

void CallOutAnnotationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box leaves 1 point at the top and sides and ends kArrowHeight above the bottom. At 240
    // by 63 it is 238 by 47.
    const QRectF box(1, 1, width() - 2, height() - kArrowHeight - 1);
    QPainterPath outline;
    outline.addRoundedRect(box, 10, 10);
    QPainterPath arrow;
    const qreal mid = width() / 2.0;
    // The arrow's base is 2 × kArrowHeight wide and starts 1 point inside the box so the two
    // shapes overlap. Its tip touches the widget's bottom.
    arrow.moveTo(mid + kArrowHeight, box.bottom() - 1);
    arrow.lineTo(mid, height());
    arrow.lineTo(mid - kArrowHeight, box.bottom() - 1);
    arrow.closeSubpath();
    outline = outline.united(arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(outline);
}

void CallOutAnnotationView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // At a width of 240, any x above 192 counts as a right-hand tap (240 - x < 48).
    const QPoint at = event->position().toPoint();
    // A release outside the bubble, after a press inside and a drag away, is accepted but not
    // reported.
    if (!rect().contains(at))
        return;
    if (CallOutAnnotationViewDelegate *delegate = m_delegate.get())
        delegate->didSelectAnnotationView(this, isRightAt(at.x()));
}
