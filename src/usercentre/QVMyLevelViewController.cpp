/*
 * Builds the level page's scene once in `viewDidLoad` and refills it in `viewWillAppear` from
 * `GlobalData`'s `selfInfo()`. `viewWillAppear` stores the bar's length, the label's offset along
 * the bar and the content width in members. `layoutScene` then places every child from those
 * values and the scale `s = width / 375`. `layoutScene` does nothing until all six children exist.
 * The bar is a `LevelRoundedBar` painted in the theme's orange over a pill-shaped track.
 */
#include "usercentre/QVMyLevelViewController.h"

#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The scene's design, in points of a 375-point-wide screen.
constexpr double kLevelPictureTop = 30;
// The picture's side in design points; `layoutScene` multiplies it by s (150 on a 375 screen).
constexpr double kLevelPictureSide = 150;
// Used unscaled: the bar is always 16 high, and its track is 16 + 8s.
constexpr double kLevelBarHeight = 16;
// The experience label's height, also unscaled.
constexpr double kLevelLabelHeight = 20;
// Scaled by s like the picture.
constexpr double kLevelRulesHeight = 300;

// The bar: a rounded fill.
class LevelRoundedBar : public QWidget
{
public:
    using QWidget::QWidget;
    // Set to 6 by `viewWillAppear`; painting clamps it to half the bar's height.
    double radius = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::barOrange());
        // With the 16-high bar, r = min(6, 8) = 6; a bar under 12 high would be drawn as a full
        // pill.
        const double r = std::min(radius, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()), r, r);
    }
};

} // namespace

// The title is set again in `viewDidLoad`.
QVMyLevelViewController::QVMyLevelViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("个人等级"));
}

void QVMyLevelViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("个人等级"));
    QWidget *root = view();
    root->setAutoFillBackground(true);
    Theme::styleFill(root, Qt::white);
    auto *scroll = new ScrollView(root);
    m_scrollView = scroll;
    scroll->setObjectName(QStringLiteral("levelScrollView"));
    // The scroll view fills the screen below the status and navigation bars.
    scroll->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - Screen::navigationBarHeight());
    QWidget *content = scroll->contentView();

    m_topImageView = new ImageView(content);
    m_topImageView->setObjectName(QStringLiteral("topImageView"));
    m_topImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);

    m_levelBackgroundView = new ImageView(content);
    m_levelBackgroundView->setObjectName(QStringLiteral("levelBackgroundView"));
    m_levelBackgroundView->setBackgroundColor(Theme::levelTrack());

    auto *bar = new LevelRoundedBar(content);
    m_levelView = bar;
    bar->setObjectName(QStringLiteral("levelView"));

    m_expLabel = new Label(content);
    m_expLabel->setObjectName(QStringLiteral("expLabel"));
    m_expLabel->setAlignment(Qt::AlignCenter);
    m_expLabel->setFont(Theme::systemFont(13));
    Theme::styleClearText(m_expLabel, Theme::levelText());

    m_ruleImageView = new ImageView(content);
    m_ruleImageView->setObjectName(QStringLiteral("ruleImageView"));
    m_ruleImageView->setImage(Images::named(ImageNames::LevelRules));
    m_ruleImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    layoutScene();
}

void QVMyLevelViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const double W = Screen::width();
    const double s = W / 375.0;
    // Nobody signed in: level 0, no experience and an empty bar.
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // Counts as signed in only when the base class says so and a user model exists.
    const bool signedIn = BaseViewController::isSignedIn() && user;
    const qint64 level = signedIn ? user->level() : 0;
    const double totalProgress = signedIn ? user->totalProgress() : 0.0;
    if (m_topImageView)
        m_topImageView->setImage(Images::named(ImageNames::levelPicture(level)));
    // Equals W; the content is as wide as the screen.
    m_contentViewWidthCons = W / 375.0 * 375.0;
    if (m_expLabel)
        m_expLabel->setText(signedIn ? user->nowEXP() : QStringLiteral("0"));
    // The cast holds because `viewDidLoad` always creates `m_levelView` as a `LevelRoundedBar`;
    // before that the pointer is null and this is skipped.
    if (auto *bar = static_cast<LevelRoundedBar *>(m_levelView.data()))
        bar->radius = 6;
    // The bar's length on a 375 screen (s = 1): (375 − 40 − 4 − 22) × progress = 309 × progress;
    // 0.5 gives 154.5, which `layoutScene` rounds to 155.
    m_expViewConstraint = (W - 40 - 4 * s - 22 * s) * totalProgress;
    // Only positive progress moves the label; otherwise it keeps its last place (0 at first). The
    // track's width is the one set by the last layout: 335 on a 375 screen, so 0.5 gives (335 −
    // 16) × 0.5 = 159.5.
    if (totalProgress > 0 && m_levelBackgroundView)
        m_expLabelConstraint = (m_levelBackgroundView->width() - 4 * s - 12 * s) * totalProgress;
    layoutScene();
}

void QVMyLevelViewController::layoutScene()
{
    if (!m_scrollView || !m_levelView || !m_levelBackgroundView || !m_expLabel || !m_topImageView || !m_ruleImageView)
        return;
    const double W = m_contentViewWidthCons;
    const double s = Screen::width() / 375.0;
    const double pictureSide = kLevelPictureSide * s;
    m_topImageView->setGeometry(int(std::lround((W - pictureSide) / 2)), int(kLevelPictureTop * s), int(std::lround(pictureSide)),
                                int(std::lround(pictureSide)));
    // On a 375 screen the picture spans y 30 to 179, so the track starts at 180 + 20 + 16 = 216,
    // leaving room for the label above it.
    const double barTop = m_topImageView->geometry().bottom() + 1 + kLevelLabelHeight + 16 * s;
    m_levelBackgroundView->setGeometry(20, int(barTop), int(std::lround(W - 40)), int(kLevelBarHeight + 8 * s));
    // Half the height as radius turns the track into a pill.
    m_levelBackgroundView->setCornerRadius(m_levelBackgroundView->height() / 2.0);
    const int barX = 20 + int(std::lround(4 * s));
    // The bar sits 4s inside the track on the left and top, and the track's extra 8s leaves 4s
    // below it too.
    m_levelView->setGeometry(barX, int(barTop + 4 * s), int(std::lround(m_expViewConstraint)), int(kLevelBarHeight));
    // The experience rides above the bar at its place along it.
    const double labelCentre = barX + m_expLabelConstraint;
    const int labelWidth = 80;
    // The 80-wide label is centred on the progress point, 2 points above the track: centre 24 +
    // 159.5 = 183.5 gives x = lround(143.5) = 144.
    m_expLabel->setGeometry(int(std::lround(labelCentre - labelWidth / 2.0)), int(barTop - kLevelLabelHeight - 2), labelWidth,
                            int(kLevelLabelHeight));
    // The rules picture starts 24s below the track.
    const int rulesTop = m_levelBackgroundView->geometry().bottom() + 1 + int(24 * s);
    m_ruleImageView->setGeometry(20, rulesTop, int(std::lround(W - 40)), int(kLevelRulesHeight * s));
    // The scrollable height ends 20 points below the rules picture.
    m_scrollView->setContentSize(QSizeF(W, m_ruleImageView->geometry().bottom() + 1 + 20));
}

ImageView *QVMyLevelViewController::topImageView() const { return m_topImageView; }
QLabel *QVMyLevelViewController::expLabel() const { return m_expLabel; }
ImageView *QVMyLevelViewController::levelBackgroundView() const { return m_levelBackgroundView; }
QWidget *QVMyLevelViewController::levelView() const { return m_levelView; }
ImageView *QVMyLevelViewController::ruleImageView() const { return m_ruleImageView; }
