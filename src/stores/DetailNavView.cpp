/*
 * Lays out the bar once in the constructor: a back and a favourite button wired to the bar's own
 * signals, and a title label over the middle. scrollViewDidScroll maps the page's content offset
 * to one alpha. It keeps that alpha in two fields: the title colour takes it through
 * applyTitleAlpha, and the orange fill takes it in paintEvent. It also hides the bar while the
 * content is pulled below its top. The favourite helpers stand apart: setFavorite picks the button
 * picture from the flag, and the static toggledFavorite and showToggleMessage work on a flag
 * string alone.
 */
#include "stores/DetailNavView.h"

#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Every button of the bar is flat, never takes focus, shows a pointing cursor and then gets the
// theme's flat style.
QPushButton *iconButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    Theme::styleFlatButton(button);
    return button;
}

} // namespace

DetailNavView::DetailNavView(const QString &title, int width, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navView"));
    setGeometry(0, 0, width, kHeight);
    m_backBtn = iconButton(QStringLiteral("backBtn"), this);
    // The 23-point picture fills the 23-point button, 5 points in from the left edge.
    m_backBtn->setGeometry(5, 26, 23, 23);
    m_backBtn->setIcon(Images::named(ImageNames::BackButton));
    m_backBtn->setIconSize(QSize(23, 23));
    connect(m_backBtn, &QPushButton::clicked, this, &DetailNavView::backTapped);

    // The picture sits inside insets of 10 (top, bottom) and 18 (left, right): a wide touch area.
    m_rightBtn = iconButton(QStringLiteral("rightBtn"), this);
    // Anchored to the right edge: a 375-point-wide bar puts the button from x 315 to 375, and its
    // 24 × 20 icon is what the insets above leave.
    m_rightBtn->setGeometry(width - 60, 20, 60, 44);
    m_rightBtn->setIconSize(QSize(60 - 36, 44 - 20));
    connect(m_rightBtn, &QPushButton::clicked, this, &DetailNavView::favoriteTapped);
    // Starts on the not-collected picture, since an empty flag is not "0".
    setFavorite(QString());

    m_titleLable = new Label(title, this);
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    // The title keeps 60 points clear on each side for the buttons: a 375-point bar gives a label
    // 255 wide starting at x 60.
    m_titleLable->setGeometry(60, 22, width - 120, 44);
    m_titleLable->setAlignment(Qt::AlignCenter);
    m_titleLable->setFont(Theme::systemFont(18));
    // Touches on the title reach the page below.
    m_titleLable->setAttribute(Qt::WA_TransparentForMouseEvents);
    // m_titleAlpha is still 0 here, so the title starts fully transparent until the first scroll.
    applyTitleAlpha();
}

void DetailNavView::setFavorite(const QString &favorite)
{
    // Only the exact string "0" counts as collected; "1", an empty string or any other value shows
    // the off picture. The name is kept so favoriteImageName reports what is shown.
    const ImageNames::Picture picture = favorite == QLatin1String("0") ? ImageNames::FavouriteOn : ImageNames::FavouriteOff;
    m_favoriteImage = ImageNames::name(picture);
    m_rightBtn->setIcon(Images::named(picture));
}

void DetailNavView::setTitleText(const QString &title)
{
    m_titleLable->setText(title);
}

QString DetailNavView::toggledFavorite(const QString &favorite)
{
    // Any value but "1", including "0" and an empty string, maps to "1".
    return favorite == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
}

void DetailNavView::showToggleMessage(const QString &favorite)
{
    Hud::showText(favorite == QLatin1String("0") ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏成功"));
}

qreal DetailNavView::fadeDistance()
{
    // On a 375-point screen: 375 × 464 / 750 = 232, less the bar's 64, gives 168.
    return Screen::width() * 464.0 / 750.0 - 64.0;
}

void DetailNavView::scrollViewDidScroll(qreal y)
{
    // The small tolerance lets an offset of exactly 0, or rounding noise just below it, count as
    // the top rather than as pulled down.
    if (y < -0.001) {
        hide();
        return;
    }
    show();
    const qreal distance = fadeDistance();
    // A linear ramp: with a distance of 168, y = 84 gives 0.5 and y = 168 or more gives 1.
    // Negative offsets were already handled above.
    const qreal alpha = y < distance ? y / distance : 1.0;
    // One is added to both sides because qFuzzyCompare does not work near zero. Repainting is
    // skipped when the alpha has not moved, as while scrolling beyond the fade distance where it
    // stays 1.
    if (qFuzzyCompare(alpha + 1, m_alpha + 1))
        return;
    m_alpha = alpha;
    m_titleAlpha = alpha;
    applyTitleAlpha();
    update();
}

void DetailNavView::applyTitleAlpha()
{
    QColor white(Qt::white);
    // Only the text's alpha changes; its colour stays white.
    white.setAlphaF(float(m_titleAlpha));
    QPalette palette = m_titleLable->palette();
    palette.setColor(QPalette::WindowText, white);
    m_titleLable->setPalette(palette);
}

void DetailNavView::paintEvent(QPaintEvent *)
{
    // At alpha 0 nothing is painted, so the page shows through the whole bar.
    if (m_alpha <= 0)
        return;
    QColor background = Theme::brightOrange();
    background.setAlphaF(float(m_alpha));
    QPainter(this).fillRect(rect(), background);
}
