/*
 * Builds the bar's item buttons from JRTabbar's item data and paints its background and hairline.
 * The middle button's upper part and the animated ring reach above the bar's own rectangle, so a
 * separate overlay widget, TabBarOverhang, paints them. The overlay lives in the bar's parent, and
 * syncOverhang keeps its parent, geometry, visibility and stacking in step with the bar.
 * showMidBtnBorder starts drawLineAnimation, whose animation feeds m_ringProgress from 0 to 1 and
 * repaints the overlay on each value.
 */
#include "app/TabBarView.h"

#include "core/Theme.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/Timer.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kLineHeight = 0.5;
constexpr double kItemSize = 48.0;
constexpr double kMidWidth = 74.0;
constexpr double kMidHeight = 73.0;
constexpr double kMidRise = 28.0;
constexpr double kRingRadius = 30.75;
constexpr double kRingLineWidth = 2.5;

// The top margin of the item buttons: they sit centred in the bar below its hairline.
double itemTop(double barHeight)
{
    // With a 49-point bar: ((49 - 0.5) - 48) / 2 + 0.5 = 0.75, so each item's top lies 0.75 points
    // down, just under the hairline.
    return ((barHeight - kLineHeight) - kItemSize) / 2 + kLineHeight;
}

} // namespace

// Draws what rises above the bar's top edge (the middle button's upper part and the ring)
// over the screen behind, without taking touches there.
class TabBarOverhang : public QWidget
{
public:
    // The overlay gets no parent here; syncOverhang later places it in the bar's parent.
    explicit TabBarOverhang(TabBarView *bar)
        : m_bar(bar)
    {
        // Touches on the overlay pass through to the widgets under it, so the painted part above
        // the bar never takes a tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("tabBarOverhang"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_bar)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The overlay starts kMidRise (28) points above the bar, so the bar's origin lies at y =
        // 28 in overlay coordinates.
        m_bar->paintRaisedParts(painter, QPointF(0, kMidRise));
    }

private:
    // Guarded so that a paint arriving after the bar is gone draws nothing.
    QPointer<TabBarView> m_bar;
};

TabBarView::TabBarView(int barHeight, const QList<JRTabbarItem> &items, SelectBlock selectBtnClick, QWidget *parent)
    : JRTabbar(barHeight, items, std::move(selectBtnClick), parent)
{
    setObjectName(QStringLiteral("tabBar"));
    setUp();
}

TabBarView::~TabBarView()
{
    // The overlay is a child of the bar's parent rather than of the bar, so Qt would not delete it
    // with the bar.
    if (m_overhang)
        delete m_overhang.data();
}

void TabBarView::createUI()
{
    setAutoFillBackground(false);
    setWindowOpacity(0.98);
    const QList<JRTabbarItem> items = barItemDataList();
    if (items.isEmpty())
        return;
    // Each item gets an equal slot. With width 375 and five items w = 75; the middle button's x is
    // 150 + 0.5, rounded to 151, and its y is 0.75 - 28, rounded to -27. Its 73-point height then
    // ends at 46, inside the bar.
    const double w = double(width()) / items.size();
    const double y0 = itemTop(height());
    for (int j = 0; j < items.size(); ++j) {
        auto *button = new QPushButton(this);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        Theme::styleFlatButton(button);
        button->setObjectName(QStringLiteral("tabItem%1").arg(j));
        // Index 2 is the middle of the five items; with fewer than three items no button is
        // raised.
        if (j == 2) {
            // The middle button rises above the bar; only its part inside the bar takes touches.
            button->setGeometry(qRound(w * j + (w - kMidWidth) / 2), qRound(y0 - kMidRise), int(kMidWidth), int(kMidHeight));
        } else {
            button->setGeometry(qRound(w * j + (w - kItemSize) / 2), qRound(y0), int(kItemSize), int(kItemSize));
        }
        const JRTabbarItem item = items.at(j);
        // While pressed the button shows its selected image, like a highlighted state.
        connect(button, &QPushButton::pressed, this, [button, item] {
            // The press shows the item's selected image.
            button->setIcon(QIcon(Images::named(item.selectedImageUrl())));
        });
        // On release the icon goes back to the name the bar currently shows for slot j. The size
        // check skips the reset when that list is shorter.
        connect(button, &QPushButton::released, this, [this, button, j] {
            const QStringList shown = shownImageNames();
            if (j < shown.size())
                button->setIcon(QIcon(Images::named(shown.at(j))));
        });
        // JRTabbar takes the button from here; curItemBtns returns it later.
        addItemButton(button);
    }
}

void TabBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::tabBarBackground());
    painter.fillRect(QRectF(0, 0, width(), kLineHeight), Theme::line());
}

void TabBarView::paintRaisedParts(QPainter &painter, const QPointF &barOrigin) const
{
    painter.save();
    painter.translate(barOrigin);
    // The middle button's upper part, over the screen behind the bar.
    const QList<QAbstractButton *> buttons = curItemBtns();
    const QStringList shown = shownImageNames();
    // Needs a third button and image name. The clip keeps only the 28 points above the bar (y from
    // -28 to 0); inside the bar the button paints its own icon.
    if (buttons.size() > 2 && shown.size() > 2) {
        painter.save();
        painter.setClipRect(QRectF(0, -kMidRise, width(), kMidRise));
        painter.drawPixmap(buttons.at(2)->geometry(), Images::named(shown.at(2)));
        painter.restore();
    }
    if (m_ringShown && m_ringProgress > 0) {
        QPen pen(Theme::tabBarRing(), kRingLineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF c = ringCenter();
        const QRectF box(c.x() - kRingRadius, c.y() - kRingRadius, 2 * kRingRadius, 2 * kRingRadius);
        // From the top, clockwise (Qt counts angles counter-clockwise in 1/16 degree).
        painter.drawArc(box, 90 * 16, -qRound(m_ringProgress * 360 * 16));
    }
    painter.restore();
}

QPointF TabBarView::ringCenter() const
{
    // x is half the screen width, not half the bar's. With y 12.5 and radius 30.75 the ring's top
    // reaches -18.25, inside the 28 points the overlay has above the bar.
    return QPointF(Screen::width() / 2.0, 12.5);
}

double TabBarView::ringRadius()
{
    return kRingRadius;
}

void TabBarView::showMidBtnBorder()
{
    // m_ringMade is never reset, so hasRing stays true once the ring has been shown.
    m_ringMade = true;
    m_ringShown = true;
    drawLineAnimation();
}

void TabBarView::hiddenMidBtnBorder()
{
    // Before the first show there is nothing to hide or repaint.
    if (!m_ringMade)
        return;
    m_ringShown = false;
    if (m_overhang)
        m_overhang->update();
}

void TabBarView::drawLineAnimation()
{
    // A single animation is reused; stopping it lets a new show restart the stroke from 0.
    if (m_ringAnimation) {
        m_ringAnimation->stop();
    } else {
        m_ringAnimation = new QVariantAnimation(this);
        connect(m_ringAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_ringProgress = value.toDouble();
            if (m_overhang)
                m_overhang->update();
        });
    }
    m_ringProgress = 0.0;
    m_ringAnimation->setStartValue(0.0);
    m_ringAnimation->setEndValue(1.0);
    // At least 1 ms, even if the scaled value comes back as 0.
    m_ringAnimation->setDuration(std::max(1, Timer::scaledMilliseconds(1.0)));
    m_ringAnimation->start();
    // Creates or places the overlay so the first animation frames have a widget to repaint.
    syncOverhang();
}

bool TabBarView::isMidBtnBorderShown() const
{
    return m_ringShown;
}

double TabBarView::ringProgress() const
{
    // While hidden this reports 0, although m_ringProgress keeps its last value for the next show.
    return m_ringShown ? m_ringProgress : 0.0;
}

bool TabBarView::hasRing() const
{
    return m_ringMade;
}

bool TabBarView::event(QEvent *event)
{
    // The base class handles the event first, and its result is returned unchanged; the overlay is
    // only re-synced after it.
    const bool handled = JRTabbar::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        syncOverhang();
        break;
    default:
        break;
    }
    return handled;
}

void TabBarView::syncOverhang()
{
    QWidget *host = parentWidget();
    // Without a parent the overlay has nowhere to sit, so an existing one is only hidden.
    if (!host) {
        if (m_overhang)
            m_overhang->hide();
        return;
    }
    if (!m_overhang) {
        m_overhang = new TabBarOverhang(this);
    }
    if (m_overhang->parentWidget() != host)
        m_overhang->setParent(host);
    // It covers the bar too, so the ring lies over the buttons as it does on the phone.
    m_overhang->setGeometry(x(), y() - int(kMidRise), width(), int(kMidRise) + height());
    m_overhang->setVisible(!isHidden());
    // Raised on every sync so later siblings added to the parent do not cover the ring.
    m_overhang->raise();
}
