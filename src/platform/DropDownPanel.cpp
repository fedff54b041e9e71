/*
 * Implements a dimmed overlay with a white top panel that unfolds from zero height. showAnimated
 * records the current frames of the panel and its direct child widgets. It then drives them from
 * height 0 to those frames with a QVariantAnimation, or jumps straight there when the scaled
 * duration is 0. Only a press and a release that both land on the dimmed part outside the panel
 * emit cancelled.
 */
#include "platform/DropDownPanel.h"

#include "platform/Timer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QVariantAnimation>

DropDownPanel::DropDownPanel(const QRect &area, int panelHeight, QWidget *parent)
    : QWidget(parent)
    , m_panelHeight(panelHeight)
{
    setGeometry(area);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("dropDownPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(pal);
    m_panel->setGeometry(0, 0, area.width(), panelHeight);
    // Starts hidden; only showAnimated shows it.
    hide();
}

QWidget *DropDownPanel::panel() const
{
    return m_panel;
}

int DropDownPanel::panelHeight() const
{
    return m_panelHeight;
}

void DropDownPanel::setPanelHeight(int height)
{
    m_panelHeight = height;
    // During an unfolding the new height is not applied here; the next showAnimated reads
    // m_panelHeight and uses it.
    if (!isAnimating())
        m_panel->setGeometry(0, 0, width(), height);
}

QColor DropDownPanel::dimColor() const
{
    return m_dim;
}

void DropDownPanel::setDimColor(const QColor &color)
{
    m_dim = color;
    update();
}

double DropDownPanel::animationDuration() const
{
    return m_duration;
}

void DropDownPanel::setAnimationDuration(double seconds)
{
    // Negative durations become 0, which makes showAnimated jump straight to the end.
    m_duration = std::max(0.0, seconds);
}

bool DropDownPanel::isAnimating() const
{
    // m_animation is a QPointer, so it becomes null once the DeleteWhenStopped animation is
    // deleted.
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void DropDownPanel::showAnimated()
{
    // A run still in progress ends at its final frames first, so the frames recorded next are the
    // real ones and not mid-animation ones.
    finishAnimation();
    // Frames are taken as they are now, so the owner may lay the content out before each opening.
    m_targets.clear();
    m_targets.insert(m_panel, QRect(0, 0, width(), m_panelHeight));
    for (QObject *child : m_panel->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            m_targets.insert(w, w->geometry());
    }
    auto apply = [this](double progress) {
        for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it) {
            const QRect &to = it.value();
            // Height and y are scaled by progress and rounded half up. Example: a child at y 40
            // with height 100 sits at y 20 with height 50 at progress 0.5.
            const int h = int(to.height() * progress + 0.5);
            const int y = int(to.y() * progress + 0.5);
            it.key()->setGeometry(to.x(), y, to.width(), h);
        }
    };
    apply(0);
    show();
    raise();
    const int ms = Timer::scaledMilliseconds(m_duration);
    if (ms <= 0) {
        apply(1);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [apply](const QVariant &v) { apply(v.toDouble()); });
    // finished applies progress 1 once more, so every frame ends exactly on its target.
    connect(animation, &QVariantAnimation::finished, this, [apply] { apply(1); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DropDownPanel::finishAnimation()
{
    if (!m_animation)
        return;
    // Stopping a DeleteWhenStopped animation deletes it; the recorded target frames are then set
    // directly.
    m_animation->stop();
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it)
        it.key()->setGeometry(it.value());
}

void DropDownPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_dim);
}

void DropDownPanel::mousePressEvent(QMouseEvent *event)
{
    // The panel's own widgets take their touches; only the dimmed part reaches here.
    m_pressedOutside = !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void DropDownPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts only if both press and release fall on the dimmed part, so a drag that ends on
    // the panel or off the widget cancels nothing.
    const bool outside = m_pressedOutside && rect().contains(event->position().toPoint())
        && !m_panel->geometry().contains(event->position().toPoint());
    m_pressedOutside = false;
    event->accept();
    if (outside)
        emit cancelled();
}
