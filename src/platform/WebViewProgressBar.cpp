/*
 * Draws a thin bar whose filled width is a shown fraction that a 200 ms animation slides toward
 * the requested progress, while backward moves and unanimated calls jump straight there. Nothing
 * is painted while the shown fraction is 0 or once the requested progress reaches 1.
 */
#include "platform/WebViewProgressBar.h"

#include "platform/SystemStyle.h"

#include <QPainter>
#include <QVariantAnimation>

WebViewProgressBar::WebViewProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("webViewProgress"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(200);
    // Each animation step stores the interpolated value as the shown fraction and repaints, so
    // painting reads only m_shown.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toDouble();
        update();
    });
}

double WebViewProgressBar::progress() const
{
    return m_progress;
}

void WebViewProgressBar::setProgress(double progress, bool animated)
{
    // Input is clamped, so 1.4 becomes 1 and -0.2 becomes 0.
    const double target = qBound(0.0, progress, 1.0);
    m_progress = target;
    m_animation->stop();
    // Going back (a new load) or no animation: jump.
    if (!animated || target < m_shown) {
        m_shown = target;
        update();
        return;
    }
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(target);
    m_animation->start();
}

void WebViewProgressBar::paintEvent(QPaintEvent *)
{
    // Nothing to show before a load starts and once it has finished.
    if (m_shown <= 0.0 || m_progress >= 1.0)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width() * m_shown, height()), SystemStyle::tintColor());
}
