#include "discovery/FilterButton.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Timer.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Seconds the arrow takes to turn over.
constexpr double kTurnSeconds = 0.3;

// Chooses the arrow picture for a state: the up picture while the drop-down is open.
QPixmap arrowPicture(bool up)
{
    return Images::named(up ? ImageNames::FilterUp : ImageNames::FilterDown);
}

} // namespace

// Draws a filter-bar button as a white widget with a centred title and an arrow just right of it.
// Both labels ignore the mouse, so the widget itself takes every press. layoutTitle places them
// whenever the title or size changes. setDirection recolours the title and calls turnArrow, which
// spins the old arrow picture through an animation before showing the new one. A press followed by
// a release inside the rectangle is reported to the weakly held delegate.
FilterButton::FilterButton(const QRect &frame, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setAutoFillBackground(false);
    m_titleLable = ControlUtil::lableView(title, Qt::transparent, Theme::textMid(), Theme::systemFont(14), QRect(),
                                          Qt::AlignCenter, this);
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_titleLable->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_directionImage = ControlUtil::imageView(ImageNames::name(ImageNames::FilterDown), QRect(), this);
    m_directionImage->setObjectName(QStringLiteral("directionImage"));
    m_directionImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutTitle();
}

void FilterButton::setFilterDelegate(FilterButtonProtocol *delegate)
{
    m_filterDelegate = delegate;
}

void FilterButton::setTitle(const QString &title)
{
    m_titleLable->setText(title);
    layoutTitle();
}

QString FilterButton::getTitle() const
{
    return m_titleLable->text();
}

QVariantAnimation *FilterButton::rotationAnimation() const
{
    // Gives the animation only while it runs. A stopped one has deleted itself, and the QPointer
    // then reads null.
    return m_rotation && m_rotation->state() == QAbstractAnimation::Running ? m_rotation.data() : nullptr;
}

void FilterButton::layoutTitle()
{
    // Measured in a box far wider than any title, then kept clear of the arrow's room.
    const QFontMetricsF metrics(m_titleLable->font());
    const qreal measured = metrics.boundingRect(QRectF(0, 0, 1000, 50), Qt::AlignLeft | Qt::AlignTop, getTitle()).width();
    // Only the title is centred, and the arrow hangs to its right. With a button 100 wide, a title
    // 80 wide is capped at 60, placed at x = 20, with its arrow at x = 85. A title 30 wide sits at
    // x = 35, with its arrow at 70.
    const int titleWidth = int(std::ceil(std::min<qreal>(measured, width() - kMinMargin)));
    const int x = (width() - titleWidth) / 2;
    // std::max keeps the label width from going below zero when the button is narrower than
    // kMinMargin.
    m_titleLable->setGeometry(x, 0, std::max(0, titleWidth), height());
    m_directionImage->setGeometry(x + titleWidth + 5, (height() - kArrowSide) / 2, kArrowSide, kArrowSide);
}

void FilterButton::setDirection(bool up)
{
    // Returning early stops repeated calls with the same state from restarting the turn.
    if (up == m_isUp)
        return;
    m_isUp = up;
    const QColor colour = up ? Theme::highlight() : Theme::textMid();
    QPalette pal = m_titleLable->palette();
    pal.setColor(QPalette::WindowText, colour);
    m_titleLable->setPalette(pal);
    turnArrow(arrowPicture(!up), arrowPicture(up));
}

void FilterButton::turnArrow(const QPixmap &from, const QPixmap &to)
{
    // A turn still running is stopped first, and DeleteWhenStopped then deletes it, so two
    // animations never drive the arrow at once.
    if (m_rotation)
        m_rotation->stop();
    const int ms = Timer::scaledMilliseconds(kTurnSeconds);
    // When the scaled duration is zero or less, the new picture is set at once with no animation.
    if (ms <= 0) {
        m_directionImage->setPixmap(to);
        return;
    }
    // The old arrow turns half a round, which leaves it pointing the new way, then the new
    // picture takes its place.
    auto *turn = new QVariantAnimation(this);
    turn->setObjectName(QStringLiteral("rotationAnimation"));
    turn->setStartValue(0.0);
    turn->setEndValue(180.0);
    turn->setDuration(ms);
    // The handlers hold a QPointer to the arrow, so a frame that arrives after the label is gone
    // is skipped.
    QPointer<QLabel> arrow = m_directionImage;
    connect(turn, &QVariantAnimation::valueChanged, this, [arrow, from](const QVariant &angle) {
        if (!arrow)
            return;
        // Each frame redraws the old picture rotated about its centre onto a transparent pixmap of
        // the same size, so the arrow turns in place.
        QPixmap turned(from.size());
        turned.fill(Qt::transparent);
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(from.width() / 2.0, from.height() / 2.0);
        p.rotate(angle.toDouble());
        p.translate(-from.width() / 2.0, -from.height() / 2.0);
        p.drawPixmap(0, 0, from);
        p.end();
        arrow->setPixmap(turned);
    });
    // When the turn ends on its own, the finished handler puts the new picture in place of the
    // rotated frame.
    connect(turn, &QVariantAnimation::finished, this, [arrow, to] {
        if (arrow)
            arrow->setPixmap(to);
    });
    m_rotation = turn;
    turn->start(QAbstractAnimation::DeleteWhenStopped);
}

void FilterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only a white fill is painted here; the two child labels draw themselves over it.
    p.fillRect(rect(), Qt::white);
}

void FilterButton::mousePressEvent(QMouseEvent *event)
{
    // Only a left-button press arms a tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FilterButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A touch that ends inside the button is a tap, as touch-up-inside is.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    // The flag is cleared on every release, so a later release without a new press does not count
    // as a tap.
    m_pressed = false;
    event->accept();
    if (!tapped)
        return;
    if (FilterButtonProtocol *delegate = m_filterDelegate.get())
        delegate->filterButtonAction(this);
}

void FilterButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTitle();
}
