/*
 * Shows a place's mark as a translucent widget, 20×20 until it is given an image. Once it has an
 * image, it takes that image's size and draws the image scaled into its rect. A left-button press
 * followed by a release inside the rect emits `tapped`; every mouse press and release is accepted,
 * so none reaches the widgets below.
 */
#include "platform/MapAnnotationView.h"

#include "platform/MapAnnotation.h"

#include <QMouseEvent>
#include <QPainter>

MapAnnotationView::MapAnnotationView(const std::shared_ptr<MapAnnotation> &annotation, const QString &reuseIdentifier,
                                     QWidget *parent)
    : QWidget(parent)
    , m_annotation(annotation)
    , m_reuseIdentifier(reuseIdentifier)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(20, 20);
}

void MapAnnotationView::setAnnotation(const std::shared_ptr<MapAnnotation> &annotation)
{
    m_annotation = annotation;
}

void MapAnnotationView::setImage(const QPixmap &image)
{
    m_image = image;
    if (!image.isNull())
        resize(image.deviceIndependentSize().toSize());
    update();
}

void MapAnnotationView::paintEvent(QPaintEvent *)
{
    // With no image nothing is drawn here; a subclass can draw its own mark instead.
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), m_image);
}

void MapAnnotationView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MapAnnotationView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the view, or after a press with another button, is not a tap.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit tapped();
}
