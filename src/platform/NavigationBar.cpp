/*
 * Draws the top bar: the status-bar strip plus the navigation strip, with a back button, the
 * item's left and right buttons, custom views and a centred title. Each bar starts from the shared
 * appearance. `setItem` follows the item's `changed` signal into `rebuild`. `rebuild` deletes and
 * recreates the buttons and adopts the item's custom and title views, then `layoutContent` places
 * the back button, the buttons, the custom views and finally the title between them. Tint and
 * back-title changes rebuild, title colour and font only restyle, and bar colour, translucency and
 * shadow only repaint.
 */
#include "platform/NavigationBar.h"

#include "platform/BarButtonItem.h"
#include "platform/Images.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/SystemStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Inset, in pixels, from each bar edge to the first button on that side.
const int kSideMargin = 8;
// No button is narrower than this, even one with a short title or a small picture.
const int kMinButtonWidth = 44;

// A flat bar button: a title, a picture, or the back arrow with an optional title, in the tint colour.
class BarButton : public QAbstractButton
{
public:
    // Back buttons draw a chevron in the first 20 pixels and left-align their title after it.
    BarButton(QWidget *parent, bool backArrow)
        : QAbstractButton(parent)
        , m_backArrow(backArrow)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    void setTint(const QColor &tint)
    {
        m_tint = tint;
        update();
    }

    void setPicture(const QPixmap &picture)
    {
        m_picture = picture;
        update();
    }

    int preferredWidth() const
    {
        // For a back button titled "Back" with a 30-pixel advance, the width is 20+30+4=54. A
        // plain button titled "Done" with a 36-pixel advance gets 36+16=52, and a lone 22-pixel
        // picture gets 30, which is raised to 44.
        int w = m_backArrow ? 20 : 0;
        if (!m_picture.isNull())
            w += m_picture.width() + 8;
        if (!text().isEmpty())
            w += QFontMetrics(font()).horizontalAdvance(text()) + (m_backArrow ? 4 : 16);
        return std::max(kMinButtonWidth, w);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled button draws at 35% alpha and a pressed one at 50%, whatever alpha the tint
        // had.
        QColor color = m_tint;
        if (!isEnabled())
            color.setAlphaF(0.35);
        else if (isDown())
            color.setAlphaF(0.5);
        int x = 0;
        if (m_backArrow) {
            // The back chevron, drawn rather than taken from a picture.
            QPen pen(color, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            const qreal cy = height() / 2.0;
            QPainterPath path;
            path.moveTo(12, cy - 10);
            path.lineTo(3, cy);
            path.lineTo(12, cy + 10);
            p.drawPath(path);
            x = 20;
        }
        if (!m_picture.isNull()) {
            // A picture with no text and no chevron is centred; otherwise it sits after the
            // chevron on the left.
            const int px = m_backArrow || !text().isEmpty() ? x : (width() - m_picture.width()) / 2;
            p.drawPixmap(px, (height() - m_picture.height()) / 2, m_picture);
            x = px + m_picture.width() + 4;
        }
        if (!text().isEmpty()) {
            p.setPen(color);
            p.setFont(font());
            QRect r = rect().adjusted(x, 0, 0, 0);
            // Text is centred only when it is alone on the button.
            p.drawText(r, Qt::AlignVCenter | (m_backArrow || !m_picture.isNull() ? Qt::AlignLeft : Qt::AlignHCenter), text());
        }
    }

private:
    bool m_backArrow = false;
    QColor m_tint;
    QPixmap m_picture;
};

QFont defaultTitleFont()
{
    return SystemStyle::boldFont(17);
}

} // namespace

// One appearance is shared by the whole program; changing it affects only bars created afterwards.
NavigationBarAppearance &NavigationBar::appearance()
{
    static NavigationBarAppearance look;
    return look;
}

// The full height, with the status-bar strip on top; content starts below it, at
// `statusBarHeight()`.
int NavigationBar::height()
{
    return Screen::statusBarHeight() + Screen::navigationBarHeight();
}

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
{
    const NavigationBarAppearance &look = appearance();
    m_barTint = look.barTintColor;
    m_tint = look.tintColor;
    m_titleColor = look.titleColor;
    // The appearance's font counts as unset when it has no family and neither a positive pixel
    // size nor a positive point size; the bold 17 font is used then.
    m_titleFont = look.titleFont.family().isEmpty() && look.titleFont.pixelSize() <= 0 && look.titleFont.pointSize() <= 0
        ? defaultTitleFont()
        : look.titleFont;
    // A font that was set without a family gets the application font's family.
    if (m_titleFont.family().isEmpty())
        m_titleFont.setFamily(QApplication::font().family());
    m_backTitleHidden = look.backTitleHidden;
    m_translucent = look.translucent;

    setObjectName(QStringLiteral("navigationBar"));
    // The bar paints its own background in `paintEvent`, so the style does not paint it.
    setAttribute(Qt::WA_StyledBackground, false);
    resize(Screen::width(), height());

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    // Titles can be names from the server: never read as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);

    auto *back = new BarButton(this, true);
    back->setObjectName(QStringLiteral("navigationBackButton"));
    back->hide();
    connect(back, &QAbstractButton::clicked, this, &NavigationBar::backTapped);
    m_backButton = back;
    // `restyle` needs the back button, so it runs only once that button exists.
    restyle();
}

QColor NavigationBar::barTintColor() const { return m_barTint; }
QColor NavigationBar::tintColor() const { return m_tint; }
QColor NavigationBar::titleColor() const { return m_titleColor; }
QFont NavigationBar::titleFont() const { return m_titleFont; }
bool NavigationBar::isBackTitleHidden() const { return m_backTitleHidden; }
bool NavigationBar::isTranslucent() const { return m_translucent; }
bool NavigationBar::isShadowHidden() const { return m_shadowHidden; }

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tint = color;
    // Buttons take the tint only when they are built, so a new tint needs a rebuild.
    rebuild();
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    restyle();
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    restyle();
    // A new font changes the title's width, so the title is elided again.
    layoutContent();
}

void NavigationBar::setBackTitleHidden(bool hidden)
{
    m_backTitleHidden = hidden;
    rebuild();
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    update();
}

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
}

void NavigationBar::setItem(NavigationItem *item, bool showsBack, const QString &backTitle)
{
    // Only a different item is resubscribed; passing the same item again just updates the back
    // settings and rebuilds.
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, nullptr, this, nullptr);
        m_item = item;
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_showsBack = showsBack;
    m_backTitle = backTitle;
    rebuild();
}

QString NavigationBar::titleText() const
{
    // Empty while the item supplies its own title view.
    return m_item && !m_titleView ? m_item->title() : QString();
}

QAbstractButton *NavigationBar::backButton() const
{
    return m_backButton;
}

QList<QAbstractButton *> NavigationBar::itemButtons() const
{
    // Left buttons come first, then right ones, in build order; custom views are not in the list.
    return m_leftButtons + m_rightButtons;
}

void NavigationBar::restyle()
{
    m_titleLabel->setFont(m_titleFont);
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, m_titleColor);
    m_titleLabel->setPalette(pal);
    m_backButton->setFont(SystemStyle::font(17));
    // The cast holds because the constructor always creates the back button as a BarButton.
    static_cast<BarButton *>(m_backButton)->setTint(m_tint);
}

void NavigationBar::rebuild()
{
    // Every rebuild makes new button widgets, so pointers from an earlier `itemButtons()` call are
    // dangling after it.
    qDeleteAll(m_leftButtons);
    qDeleteAll(m_rightButtons);
    m_leftButtons.clear();
    m_rightButtons.clear();
    // Custom views are only hidden and forgotten here, not deleted; if the item still has them,
    // they are shown again below.
    for (const auto &view : std::as_const(m_customViews)) {
        if (view)
            view->hide();
    }
    m_customViews.clear();
    if (m_titleView)
        m_titleView->hide();
    m_titleView = nullptr;
    restyle();

    const QFont buttonFont = SystemStyle::font(17);
    auto makeButtons = [&](const QList<BarButtonItem *> &items, QList<QAbstractButton *> &buttons, const char *name) {
        for (BarButtonItem *item : items) {
            if (QWidget *custom = item->customView()) {
                custom->setParent(this);
                custom->show();
                m_customViews.append(custom);
                continue;
            }
            auto *button = new BarButton(this, false);
            button->setObjectName(QString::fromLatin1(name));
            button->setFont(buttonFont);
            button->setText(item->title());
            if (!item->imageName().isEmpty())
                button->setPicture(Images::named(item->imageName()));
            button->setTint(m_tint);
            button->setEnabled(item->isEnabled());
            // The guard makes a click after the item was deleted do nothing.
            QPointer<BarButtonItem> guard(item);
            connect(button, &QAbstractButton::clicked, this, [guard] {
                if (guard)
                    guard->trigger();
            });
            button->show();
            buttons.append(button);
        }
    };

    const QList<BarButtonItem *> left = m_item ? m_item->leftBarButtonItems() : QList<BarButtonItem *>{};
    const QList<BarButtonItem *> right = m_item ? m_item->rightBarButtonItems() : QList<BarButtonItem *>{};
    makeButtons(left, m_leftButtons, "navigationLeftButton");
    makeButtons(right, m_rightButtons, "navigationRightButton");

    // The back arrow shows only when back is wanted, there are no left items and the item does not
    // hide it.
    const bool back = m_showsBack && left.isEmpty() && !(m_item && m_item->hidesBackButton());
    // Hiding the back title leaves only the chevron, so the button narrows to the 44-pixel
    // minimum.
    m_backButton->setText(m_backTitleHidden ? QString() : m_backTitle);
    m_backButton->setVisible(back);

    // A title view replaces the label, which is hidden but keeps its last text.
    QWidget *titleView = m_item ? m_item->titleView() : nullptr;
    if (titleView) {
        titleView->setParent(this);
        titleView->show();
        m_titleView = titleView;
        m_titleLabel->hide();
    } else {
        m_titleLabel->setText(m_item ? m_item->title() : QString());
        m_titleLabel->show();
    }
    layoutContent();
    update();
}

void NavigationBar::layoutContent()
{
    // Everything is placed in the navigation strip below the status bar.
    const int top = Screen::statusBarHeight();
    const int barHeight = Screen::navigationBarHeight();
    int left = kSideMargin;
    if (!m_backButton->isHidden()) {
        const int w = static_cast<BarButton *>(m_backButton)->preferredWidth();
        m_backButton->setGeometry(left, top, w, barHeight);
        left += w;
    }
    // Widgets of the screen's own keep their size; buttons are as wide as their content.
    auto place = [&](QAbstractButton *button, bool fromRight, int &edge) {
        const int w = static_cast<BarButton *>(button)->preferredWidth();
        button->setGeometry(fromRight ? edge - w : edge, top, w, barHeight);
        edge = fromRight ? edge - w : edge + w;
    };
    for (QAbstractButton *button : std::as_const(m_leftButtons))
        place(button, false, left);
    int right = width() - kSideMargin;
    for (QAbstractButton *button : std::as_const(m_rightButtons))
        place(button, true, right);

    const QList<BarButtonItem *> leftItems = m_item ? m_item->leftBarButtonItems() : QList<BarButtonItem *>{};
    const QList<BarButtonItem *> rightItems = m_item ? m_item->rightBarButtonItems() : QList<BarButtonItem *>{};
    for (BarButtonItem *item : leftItems) {
        if (QWidget *custom = item->customView()) {
            // A view with no size yet takes its size hint, capped at a third of the bar's width
            // and at the bar's height, and is centred vertically.
            QSize s = custom->size().isEmpty() ? custom->sizeHint() : custom->size();
            s = s.boundedTo(QSize(width() / 3, barHeight));
            custom->setGeometry(left, top + (barHeight - s.height()) / 2, s.width(), s.height());
            left += s.width();
        }
    }
    for (BarButtonItem *item : rightItems) {
        if (QWidget *custom = item->customView()) {
            QSize s = custom->size().isEmpty() ? custom->sizeHint() : custom->size();
            s = s.boundedTo(QSize(width() / 3, barHeight));
            custom->setGeometry(right - s.width(), top + (barHeight - s.height()) / 2, s.width(), s.height());
            right -= s.width();
        }
    }

    // The title stays centred on the bar as long as the buttons leave room for it.
    const int side = std::max(left, width() - right) + 4;
    // Buttons crowding past the middle give a zero-width title rather than a negative one.
    const int titleWidth = std::max(0, width() - 2 * side);
    if (m_titleView) {
        QSize s = m_titleView->size().isEmpty() ? m_titleView->sizeHint() : m_titleView->size();
        // A title view may use the wider of the centred width and the whole gap between the two
        // sides, and it is still centred on the bar.
        s = s.boundedTo(QSize(std::max(titleWidth, width() - left - (width() - right)), barHeight));
        m_titleView->setGeometry((width() - s.width()) / 2, top + (barHeight - s.height()) / 2, s.width(), s.height());
    } else {
        const QString full = m_item ? m_item->title() : QString();
        m_titleLabel->setGeometry(side, top, titleWidth, barHeight);
        // The label's text is the full title elided to fit, so it must be redone whenever the
        // width or font changes.
        m_titleLabel->setText(QFontMetrics(m_titleFont).elidedText(full, Qt::ElideRight, titleWidth));
    }
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor background = m_barTint;
    // A translucent bar's alpha is capped at 0.94; a colour that is already more transparent keeps
    // its own alpha.
    if (m_translucent)
        background.setAlphaF(std::min(background.alphaF(), 0.94f));
    p.fillRect(rect(), background);
    if (!m_shadowHidden)
        p.fillRect(QRectF(0, QWidget::height() - 0.5, width(), 0.5), QColor(0, 0, 0, 76));
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button and title positions depend on the width, so each resize lays them out again.
    layoutContent();
}
