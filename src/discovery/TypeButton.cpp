/*
 * Builds a clickable widget from a background picture, an optional arrow picture and a white
 * title, all three made transparent to the mouse. The press and release handlers decide what
 * counts as a tap and emit clicked. The arrow keeps its unturned pixmap in m_arrow, so each call
 * to setArrowRotation turns that original picture.
 */
#include "discovery/TypeButton.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTransform>

TypeButton::TypeButton(const QRect &frame, const QString &imageName, const QString &title, bool hasRight, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    QLabel *background = ControlUtil::imageView(imageName, QRect(0, 0, frame.width(), frame.height()), this);
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without the arrow, the title still stops 30 points short of the right edge.
    if (hasRight) {
        m_rightView = ControlUtil::imageView(ImageNames::name(ImageNames::MapRight),
                                             QRect(frame.width() - 20, (frame.height() - 20) / 2, 20, 20), this);
        m_rightView->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Every rotation is taken from this copy, so repeated turns never build on an already
        // turned image.
        m_arrow = m_rightView->pixmap();
    }
    m_title = ControlUtil::lableView(title, Qt::transparent, Qt::white, Theme::systemFont(13),
                                     QRect(10, 0, frame.width() - 30, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TypeButton::setArrowRotation(qreal degrees)
{
    m_arrowRotation = degrees;
    if (!m_rightView || m_arrow.isNull())
        return;
    // Turned about its middle and cut back to its own size, so the arrow keeps its scale.
    const QPixmap turned = m_arrow.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    // Turning widens the bounding box, and the centre of the box is cut out. For example, a 20x20
    // arrow turned 45 degrees becomes about 29x29, and the cut starts at (4, 4). At 90 degrees the
    // box stays 20x20.
    m_rightView->setPixmap(turned.copy((turned.width() - m_arrow.width()) / 2, (turned.height() - m_arrow.height()) / 2,
                                       m_arrow.width(), m_arrow.height()));
}

void TypeButton::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the tap; any other button clears it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TypeButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Touch-up-inside: the release must follow a left press and land within the widget's own rect.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit clicked();
}
