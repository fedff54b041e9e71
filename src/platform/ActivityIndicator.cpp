/*
 * Draws a 270° arc that a 33 ms timer turns by 30° per tick, one full turn every 12 ticks (about
 * 396 ms). Starting and stopping the timer also shows and hides the widget.
 */
#include "platform/ActivityIndicator.h"

#include "platform/SystemStyle.h"

#include <QPainter>
#include <QTimer>

ActivityIndicator::ActivityIndicator(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_color(SystemStyle::indicatorGrey())
{
    setObjectName(QStringLiteral("activityIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
    m_timer->setInterval(33);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    hide();
}

void ActivityIndicator::startAnimating()
{
    m_timer->start();
    show();
}

void ActivityIndicator::stopAnimating()
{
    m_timer->stop();
    hide();
}

bool ActivityIndicator::isAnimating() const
{
    return m_timer->isActive();
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // A square centred in the widget and inset 2 px for the pen: 20 × 20 gives (2, 2, 16, 16).
    // Angles are in sixteenths of a degree.
    const QRectF r((width() - side) / 2.0 + 2, (height() - side) / 2.0 + 2, side - 4, side - 4);
    painter.setPen(QPen(m_color, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(r, -m_angle * 16, 270 * 16);
}
