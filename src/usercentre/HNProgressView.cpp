/*
 * Draws a rounded track in the widget's own paintEvent and a child HNProgressBar over it whose
 * width animates to a value in points. Every height change goes through
 * setHeightRestrictionOfFrame, which clamps the height, resizes the widget, stops any running
 * animation and collapses the bar to zero width. The corner radius always follows from the height.
 * setProgressValue keeps the target in m_rectProgressView and animates the bar's geometry toward
 * it, replacing any earlier animation. progressView makes the bar on first use.
 */
#include "usercentre/HNProgressView.h"

#include "core/Theme.h"
#include "platform/Timer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace {

// The bar: a rounded fill of its own colour (half its height as radius).
class HNProgressBar : public QWidget
{
public:
    explicit HNProgressBar(QWidget *parent)
        : QWidget(parent)
    {
        // Lets taps pass through the bar to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor color = Theme::progressBar();
    double radius = 0.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Caps the radius at half of each side so a bar that has only just started growing still
        // draws. For example, radius 5 on a 3-point-wide bar draws with 1.5.
        const double r = std::min({radius, width() / 2.0, height() / 2.0});
        painter.drawRoundedRect(QRectF(rect()), r, r);
    }
};

} // namespace

HNProgressView::HNProgressView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_progressTintColor(Theme::progressTrack())
{
    setGeometry(frame);
    // The frame's height goes through the clamp too, so a 2-point frame ends up 5 points high.
    setHeightRestrictionOfFrame(frame.height());
}

void HNProgressView::setProgressHeight(double height)
{
    setHeightRestrictionOfFrame(height);
}

void HNProgressView::setHeightRestrictionOfFrame(double height)
{
    // For example, 120 becomes 100 and 3 becomes 5.
    m_progressHeight = std::clamp(height, kMinHeight, kMaxHeight);
    const int h = int(std::lround(m_progressHeight));
    // Keeps the position and width; only the height changes.
    setGeometry(x(), y(), width(), h);
    // Stopped first, so the running animation cannot write its old geometry over the collapsed
    // bar.
    if (m_animation)
        m_animation->stop();
    // The target goes back to zero width at the new height, so the next setProgressValue grows the
    // bar from empty.
    m_rectProgressView = QRect(0, 0, 0, h);
    QWidget *bar = progressView();
    bar->setGeometry(m_rectProgressView);
    // The cast holds because progressView is the only place m_progressView is assigned, and it
    // always assigns an HNProgressBar.
    static_cast<HNProgressBar *>(bar)->radius = cornerRadius();
    update();
}

QWidget *HNProgressView::progressView()
{
    if (!m_progressView) {
        auto *bar = new HNProgressBar(this);
        bar->setObjectName(QStringLiteral("progressView"));
        bar->setGeometry(QRect());
        bar->radius = cornerRadius();
        // An unset (invalid) tint leaves the bar in its theme colour.
        if (m_trackTintColor.isValid())
            bar->color = m_trackTintColor;
        bar->show();
        m_progressView = bar;
    }
    return m_progressView;
}

void HNProgressView::setProgressValue(double value)
{
    // A negative width would turn the bar inside out: it counts as an empty bar.
    m_progressValue = std::min(std::max(value, 0.0), double(width()));
    m_rectProgressView.setWidth(int(std::lround(m_progressValue)));
    QWidget *bar = progressView();
    // Stopping deletes the old animation (DeleteWhenStopped). The new one starts from the bar's
    // current geometry, so a change made mid-animation carries on from where the bar is.
    if (m_animation)
        m_animation->stop();
    if (width() <= 0) {
        // Without a width there is no duration to scale: the bar takes its frame at once.
        m_lastAnimationSeconds = 0.0;
        bar->setGeometry(m_rectProgressView);
        return;
    }
    // For example, 100 points on a 200-point widget gives 100 × 0.5 / 200 + 0.5 = 0.75 s. An empty
    // bar takes 0.5 s and a full one 1 s.
    m_lastAnimationSeconds = m_progressValue * 0.5 / width() + 0.5;
    auto *animation = new QPropertyAnimation(bar, "geometry", this);
    // Whatever the scaling yields, the duration never drops below 1 ms.
    animation->setDuration(std::max(1, Timer::scaledMilliseconds(m_lastAnimationSeconds)));
    animation->setStartValue(bar->geometry());
    animation->setEndValue(m_rectProgressView);
    m_animation = animation;
    // m_animation is a QPointer, so it clears itself once the finished animation deletes itself.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HNProgressView::setProgressTintColor(const QColor &color)
{
    m_progressTintColor = color;
    // Only the widget repaints here, because the track is drawn by paintEvent.
    update();
}

void HNProgressView::setTrackTintColor(const QColor &color)
{
    m_trackTintColor = color;
    auto *bar = static_cast<HNProgressBar *>(progressView());
    bar->color = color;
    bar->update();
}

void HNProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_progressTintColor);
    // cornerRadius is already half the height, so only the width can need capping.
    const double r = std::min(cornerRadius(), width() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), r, r);
}
