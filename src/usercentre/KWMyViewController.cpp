/*
 * Builds and keeps up the personal-centre tab. viewDidLoad scales the design spacings to the
 * screen width and builds a scrolling page: an orange header with avatar, nickname and level
 * badge, an order row with four shortcuts, the entry rows and a version label. It also listens for
 * the avatar-change notification. viewWillAppear rereads the cache size and the signed-in user's
 * level and nickname from GlobalData. viewDidAppear asks the UserInfoRefresher for fresh data,
 * whose refreshed signal lands in refreshView. Most actions check sign-in first and then push a
 * new screen through pushScreen.
 */
#include "usercentre/KWMyViewController.h"

#include "core/AppKeys.h"
#include "usercentre/AboutUSViewController.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/ImageCacheEntry.h"
#include "usercentre/KWPushViewController.h"
#include "usercentre/MyCollectViewController.h"
#include "usercentre/MyGradeViewController.h"
#include "usercentre/MyMsgViewController.h"

#include "core/ControlUtil.h"
#include "core/QVH5ViewController.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "core/WebViewController.h"
#include "model/GlobalData.h"
#include "model/HeaderImage.h"
#include "common/UserInfoRefresher.h"
#include "orders/QVMyOrderViewController.h"
#include "platform/ActivityIndicator.h"
#include "platform/AppSettings.h"
#include "platform/Dispatch.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

// Design spacings for a 375-point-wide screen, two per order shortcut. An even index offsets the
// icon and an odd one the title, each measured from the previous icon's or title's right edge, or
// from the strip's left edge for the first.
const QList<double> KWMyViewController::kDesignSpacings{30, 25, 68, 55, 64, 52, 63, 51};
// Shown in the nickname's place while no user is signed in.
const QString KWMyViewController::kSignInPrompt = QStringLiteral("登陆/注册");

namespace {

// The order rows start directly below this header.
constexpr int kHeaderHeight = 190;
constexpr int kAvatarSide = 70;
constexpr int kNickNameHeight = 21;
// The level badge sits this far right of the nickname, and keeps this much room at the header's edge.
constexpr int kBadgeGap = 3;
constexpr int kBadgeRightMargin = 15;
// The height of every entry row and of the order row.
constexpr int kEntryHeight = 48;
// Design sizes for a 375-point screen, scaled with the spacings.
constexpr int kShortcutIcon = 28;
constexpr int kShortcutTitleWidth = 40;
// The tab bar lies over the bottom of the page: the content can scroll clear of it.
constexpr int kTabBarHeight = 49;

QFont nickNameFont()
{
    return Theme::systemFont(17);
}

void makeTransparent(QWidget *widget)
{
    // Lets taps on icons and labels reach the button or row they sit on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

KWMyViewController::KWMyViewController(QObject *parent)
    : BaseViewController(parent)
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("个人中心"));
    // Each result of the refresher reaches the page through refreshView.
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, &KWMyViewController::refreshView);
}

bool KWMyViewController::isTabRoot() const
{
    return true;
}

void KWMyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("个人中心"));
    // The page draws its own orange header, so the navigation bar stays hidden.
    setNeedNav(false);
    // For example, a 414-point screen gives a scale of 1.104, so the first spacing of 30 becomes
    // 33.12.
    const double scale = Screen::width() / 375.0;
    // Cleared first, so m_leading holds exactly one scaled value per design spacing.
    m_leading.clear();
    for (double design : kDesignSpacings)
        m_leading.append(design * scale);
    // Must run before the two setText calls below, because it creates the labels they use.
    buildContent();
    m_cacheLabel->setText(cacheSizeText());
    m_visionLabel->setText(QStringLiteral("v%1").arg(StringUtil::getAppVersion()));
    // Each such notification puts the default avatar back, through changeHeader.
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kChangeHeaderNotification,
                                                    [this](const Notification &) { changeHeader(); });
    // showNickName has placed the badge sideways; this sets its height to match the nickname.
    centreBadge();
}

QPushButton *KWMyViewController::entryRow(QWidget *parent, int top, const QString &name, int icon, const QString &title)
{
    // An icon of -1: the row's title starts at the margin.
    const int width = Screen::width();
    auto *row = new QPushButton(parent);
    row->setObjectName(name);
    row->setFlat(true);
    row->setGeometry(0, top, width, kEntryHeight);
    // The bottom border draws the separator between rows; the pressed rule shades a tapped row.
    row->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-bottom: 1px solid %1; }"
                                      "QPushButton:pressed { background: %2; }")
                           .arg(Theme::css(Theme::line()), Theme::css(Theme::chosenBackground())));
    if (icon >= 0) {
        auto *iconView = new ImageView(row);
        // Callers pass ImageNames values as plain ints; the cast turns one back.
        iconView->setImage(Images::named(ImageNames::Picture(icon)));
        iconView->setContentMode(ImageView::ContentMode::Center);
        iconView->setGeometry(15, (kEntryHeight - 22) / 2, 22, 22);
        makeTransparent(iconView);
    }
    auto *label = new Label(title, row);
    label->setFont(Theme::systemFont(15));
    Theme::styleRowText(label, Theme::textDark());
    // 47 = 15 margin + 22 icon + 10 gap.
    label->setGeometry(icon >= 0 ? 47 : 15, 0, 160, kEntryHeight);
    makeTransparent(label);
    auto *arrow = new ImageView(row);
    arrow->setImage(Images::named(ImageNames::RowArrow));
    arrow->setContentMode(ImageView::ContentMode::Center);
    // With a width of 16, the arrow ends 12 points from the right edge.
    arrow->setGeometry(width - 28, (kEntryHeight - 20) / 2, 16, 20);
    makeTransparent(arrow);
    return row;
}

void KWMyViewController::buildContent()
{
    QWidget *root = view();
    const int width = Screen::width();
    root->setAutoFillBackground(true);
    Theme::styleFill(root, Theme::background());

    auto *scroll = new ScrollView(root);
    m_baseScrView = scroll;
    scroll->setObjectName(QStringLiteral("baseScrView"));
    scroll->setGeometry(root->rect());
    scroll->setContentSize(QSizeF(width, kContentHeight));
    // The bottom inset equals the tab bar's height, so the last rows can scroll above the bar.
    scroll->setContentInset(QMarginsF(0, 0, 0, kTabBarHeight));
    QWidget *content = scroll->contentView();
    m_baseContentView = content;

    // The user: avatar, nickname and badge on the orange header, the messages button above.
    auto *header = new QWidget(content);
    header->setObjectName(QStringLiteral("headerBand"));
    header->setGeometry(0, 0, width, kHeaderHeight);
    header->setAutoFillBackground(true);
    Theme::styleFill(header, Theme::barOrange());

    auto *msg = new QPushButton(content);
    msg->setObjectName(QStringLiteral("msgButton"));
    msg->setFlat(true);
    msg->setIcon(QIcon(Images::named(ImageNames::MessagesButton)));
    msg->setIconSize(QSize(24, 24));
    msg->setGeometry(width - 48, 28, 36, 36);
    Theme::styleFlatButton(msg);
    connect(msg, &QPushButton::clicked, this, &KWMyViewController::msgAction);

    auto *avatar = new ImageView(content);
    m_headerImageView = avatar;
    avatar->setObjectName(QStringLiteral("headerImageView"));
    avatar->setGeometry(20, 80, kAvatarSide, kAvatarSide);
    // 35 is half the 70-point side, which makes the avatar round.
    avatar->setCornerRadius(35);
    avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // A kept avatar belongs to the user signed in; nobody signed in sees the default.
    avatar->setImage(BaseViewController::isSignedIn() ? HeaderImage::pixmap() : Images::named(ImageNames::DefaultAvatar));
    avatar->setUserInteractionEnabled(true);
    connect(new TapGestureRecognizer(avatar), &GestureRecognizer::triggered, this, &KWMyViewController::changeInfoAction);

    auto *nick = new Label(content);
    m_nickNameLabel = nick;
    nick->setObjectName(QStringLiteral("nickNameLabel"));
    nick->setFont(nickNameFont());
    Theme::styleClearText(nick, Qt::white);
    // x = 20 + 70 + 15 = 105, and y = 80 + (70 − 21) / 2 = 104, which centres the name on the
    // avatar. The width of 100 is replaced by showNickName.
    nick->setGeometry(20 + kAvatarSide + 15, 80 + (kAvatarSide - kNickNameHeight) / 2, 100, kNickNameHeight);
    connect(new TapGestureRecognizer(nick), &GestureRecognizer::triggered, this, &KWMyViewController::changeInfoAction);

    auto *badge = new ImageView(content);
    m_levelImageView = badge;
    badge->setObjectName(QStringLiteral("levelImageView"));
    badge->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    badge->setImage(Images::named(ImageNames::levelBadge(0)));
    // Sized to the level-0 picture for now; viewWillAppear resizes it to the picture of the level
    // shown.
    badge->resize(Images::named(ImageNames::levelBadge(0)).size());
    badge->setUserInteractionEnabled(true);
    connect(new TapGestureRecognizer(badge), &GestureRecognizer::triggered, this, &KWMyViewController::jumptoLevel);
    // The prompt stays until viewWillAppear puts in a signed-in user's name.
    showNickName(kSignInPrompt);

    // The orders: the whole list, then the four states, each an icon over its title.
    int top = kHeaderHeight;
    QPushButton *all = entryRow(content, top, QStringLiteral("allOrderButton"), -1, QStringLiteral("我的订单"));
    auto *hint = new Label(QStringLiteral("查看全部订单"), all);
    hint->setFont(Theme::systemFont(13));
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Theme::styleRowText(hint, Theme::textGrey());
    // Right-aligned and ending at width − 32, just left of the row's arrow at width − 28.
    hint->setGeometry(width - 140, 0, 108, kEntryHeight);
    makeTransparent(hint);
    connect(all, &QPushButton::clicked, this, &KWMyViewController::allOrderAction);
    top += kEntryHeight;

    struct Shortcut
    {
        const char *name;
        int icon;
        const char16_t *title;
        void (KWMyViewController::*action)();
    };
    // The order matters: shortcut i takes spacings 2i and 2i + 1.
    const Shortcut shortcuts[] = {
        {"waitPayButton", ImageNames::OrdersToPay, u"待付款", &KWMyViewController::waitPayAction},
        {"waitUseButton", ImageNames::OrdersToUse, u"待使用", &KWMyViewController::waitUseAction},
        {"waitCommentButton", ImageNames::OrdersToRate, u"待评价", &KWMyViewController::waitCommentAction},
        {"hasDoneButton", ImageNames::OrdersDone, u"已完成", &KWMyViewController::hasDoneAction},
    };
    auto *strip = new QWidget(content);
    strip->setGeometry(0, top, width, 80);
    strip->setAutoFillBackground(true);
    Theme::styleFill(strip, Qt::white);
    const double scale = Screen::width() / 375.0;
    const double iconSide = kShortcutIcon * scale;
    const double titleWidth = kShortcutTitleWidth * scale;
    double iconX = 0;
    double titleX = 0;
    for (int i = 0; i < 4; ++i) {
        // Each icon and each title stands its own spacing after the one before it.
        iconX += m_leading.at(2 * i) + (i > 0 ? iconSide : 0.0);
        titleX += m_leading.at(2 * i + 1) + (i > 0 ? titleWidth : 0.0);
        // The button covers both the icon and the title. For the first shortcut, left = min(30,
        // 25) = 25 and right = max(58, 65) = 65.
        const double left = std::min(iconX, titleX);
        const double right = std::max(iconX + iconSide, titleX + titleWidth);
        auto *button = new QPushButton(strip);
        button->setObjectName(QLatin1String(shortcuts[i].name));
        button->setFlat(true);
        Theme::styleFlatButton(button);
        // floor and ceil widen the button, so rounding never cuts off the icon or the title.
        button->setGeometry(int(std::floor(left)), 0, int(std::ceil(right - left)), 80);
        auto *icon = new ImageView(button);
        icon->setImage(Images::named(ImageNames::Picture(shortcuts[i].icon)));
        icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        // Child positions are relative to the button; for the first shortcut, the icon sits at 30
        // − 25 = 5.
        icon->setGeometry(int(std::lround(iconX - button->x())), 14, int(std::lround(iconSide)), int(std::lround(iconSide)));
        auto *label = new Label(QString::fromUtf16(shortcuts[i].title), button);
        label->setFont(Theme::systemFont(12));
        label->setAlignment(Qt::AlignCenter);
        Theme::styleClearText(label, Theme::textMid());
        label->setGeometry(int(std::lround(titleX - button->x())), 48, int(std::lround(titleWidth)), 20);
        makeTransparent(icon);
        makeTransparent(label);
        connect(button, &QPushButton::clicked, this, shortcuts[i].action);
    }
    top += 80;

    // The user's own pages, then the cache, then the cooperation and about pages.
    struct Entry
    {
        const char *name;
        int icon;
        const char16_t *title;
        void (KWMyViewController::*action)();
        bool gapBefore;
    };
    // gapBefore puts a 10-point line before the row, splitting the rows into groups.
    const Entry entries[] = {
        {"myCommentButton", ImageNames::EntryRatings, u"我的点评", &KWMyViewController::myCommentAction, true},
        {"myFavoriteButton", ImageNames::EntryFavourites, u"我的收藏", &KWMyViewController::myFavoriteAction, false},
        {"msgPushButton", ImageNames::EntryPush, u"消息推送", &KWMyViewController::msgPushAction, false},
        {"clearMemeryButton", ImageNames::EntryCache, u"清除缓存", &KWMyViewController::clearMemeryAction, false},
        {"togetherButton", ImageNames::EntryCooperation, u"我要合作", &KWMyViewController::togetherAction, true},
        {"aboutUsButton", ImageNames::EntryAbout, u"关于我们", &KWMyViewController::aboutUsAction, false},
    };
    for (const Entry &entry : entries) {
        if (entry.gapBefore) {
            (void)ControlUtil::lineWithFrame(QRect(0, top, width, 10), content);
            top += 10;
        }
        QPushButton *row = entryRow(content, top, QLatin1String(entry.name), entry.icon, QString::fromUtf16(entry.title));
        connect(row, &QPushButton::clicked, this, entry.action);
        // The cache row is picked out by its action; only this row gets the size label and the
        // spinner.
        if (entry.action == &KWMyViewController::clearMemeryAction) {
            auto *cache = new Label(row);
            m_cacheLabel = cache;
            cache->setObjectName(QStringLiteral("cacheLabel"));
            cache->setFont(Theme::systemFont(16));
            cache->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Theme::styleRowText(cache, Theme::textGrey());
            cache->setGeometry(width - 140, 0, 108, kEntryHeight);
            makeTransparent(cache);
            auto *spinner = new ActivityIndicator(row);
            m_indicatorView = spinner;
            spinner->setObjectName(QStringLiteral("indicatorView"));
            // Sits left of the size label, which starts at width − 140.
            spinner->move(width - 170, (kEntryHeight - spinner->height()) / 2);
            makeTransparent(spinner);
        }
        top += kEntryHeight;
    }

    auto *version = new Label(content);
    m_visionLabel = version;
    version->setObjectName(QStringLiteral("visionLabel"));
    version->setFont(Theme::systemFont(13));
    version->setAlignment(Qt::AlignCenter);
    Theme::styleClearText(version, Theme::textGrey());
    version->setGeometry(0, top + 16, width, 20);
}

void KWMyViewController::showNickName(const QString &text)
{
    if (!m_nickNameLabel)
        return;
    // The width the text needs in the nickname font.
    const qreal measured = ControlUtil::widthWithContent(text, nickNameFont(), kNickNameHeight);
    // A nickname longer than the header has room for ends in "…", so its badge stays in sight.
    const int badgeWidth = m_levelImageView ? m_levelImageView->width() : 0;
    // On a 375-point screen with the label at x 105 and a 30-point badge: room = 375 − 105 − 3 −
    // 30 − 15 = 222. Empty room clamps to 0.
    const int room = std::max(0, Screen::width() - m_nickNameLabel->x() - kBadgeGap - badgeWidth - kBadgeRightMargin);
    // A name measured at 300 points is cut to 222; a short one keeps its measured width.
    const int width = std::min(int(std::ceil(measured)), room);
    m_nickNameLabel->setText(text);
    m_nickNameLabel->resize(width, kNickNameHeight);
    if (m_levelImageView)
        m_levelImageView->move(m_nickNameLabel->x() + width + kBadgeGap, m_levelImageView->y());
}

void KWMyViewController::centreBadge()
{
    if (!m_levelImageView || !m_nickNameLabel)
        return;
    const QRect label = m_nickNameLabel->geometry();
    // Centres the badge on the label's height. For example, label y 104, height 21 and a 15-point
    // badge give y = 104 + 3 = 107.
    m_levelImageView->move(m_levelImageView->x(), label.y() + (label.height() - m_levelImageView->height()) / 2);
}

void KWMyViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Reread on every appearance, because other pages can clear the same cache.
    if (m_cacheLabel)
        m_cacheLabel->setText(cacheSizeText());
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // Needs both the sign-in flag and a stored user; if either is missing, the page shows level 0
    // and the prompt.
    const bool signedIn = BaseViewController::isSignedIn() && user;
    m_shownLevel = signedIn ? user->level() : 0;
    if (m_levelImageView) {
        const QPixmap badge = Images::named(ImageNames::levelBadge(m_shownLevel));
        m_levelImageView->setImage(badge);
        m_levelImageView->resize(badge.size());
        // Shown here in either case; refreshView hides it for a signed-out user.
        m_levelImageView->show();
    }
    showNickName(signedIn ? user->nickName() : kSignInPrompt);
    // The new badge picture may have another height, so it is centred again.
    centreBadge();
}

void KWMyViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // A refresh request goes out on every appearance.
    userInfoNet();
    centreBadge();
}

void KWMyViewController::userInfoNet()
{
    m_userInfoRefresher->refresh();
}

UserInfoNetApi *KWMyViewController::userInfoNetApi() const
{
    return m_userInfoRefresher->userInfoNetApi();
}

void KWMyViewController::refreshView()
{
    // The avatar is set on a later turn of the main loop; the rest of the view updates right away.
    Dispatch::mainAsync(this, [this] {
        if (m_headerImageView)
            m_headerImageView->setImage(HeaderImage::pixmap());
    });
    // Centring only moves the badge up or down, and showNickName only moves it sideways, so their
    // order does not matter.
    centreBadge();
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    if (BaseViewController::isSignedIn() && user) {
        showNickName(user->nickName());
        if (m_levelImageView)
            m_levelImageView->show();
    } else {
        showNickName(kSignInPrompt);
        if (m_levelImageView)
            m_levelImageView->hide();
    }
}

void KWMyViewController::changeHeader()
{
    // Runs on the avatar-change notification and puts the default picture back.
    if (m_headerImageView)
        m_headerImageView->setImage(Images::named(ImageNames::DefaultAvatar));
}

QString KWMyViewController::cacheSizeText()
{
    return ImageCacheEntry::sizeText();
}

void KWMyViewController::clearMemeryAction()
{
    // After kRereadSeconds, hiddenActivityIndicator shows the new size and stops the spinner,
    // unless this controller is gone by then.
    ImageCacheEntry::clearShowing(m_indicatorView, this, [this] { hiddenActivityIndicator(); });
}

void KWMyViewController::hiddenActivityIndicator()
{
    ImageCacheEntry::showSize(m_cacheLabel, m_indicatorView);
}

bool KWMyViewController::requireSignIn()
{
    if (BaseViewController::isSignedIn())
        return true;
    // The caller drops the tap; after signing in, the user has to tap again.
    presentLoginCtrl();
    return false;
}

void KWMyViewController::pushScreen(ViewController *screen)
{
    // On a push the navigation controller takes the screen; without one, it is deleted here.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        delete screen;
}

// type picks the list's tab, as the actions below use it: 0 all, 1 to use, 2 to rate, 3 done.
void KWMyViewController::openOrders(qint64 type)
{
    if (!requireSignIn())
        return;
    auto *orders = new QVMyOrderViewController;
    orders->setType(type);
    pushScreen(orders);
}

void KWMyViewController::changeInfoAction()
{
    if (requireSignIn())
        pushScreen(new ChangePersonInfoViewController);
}

void KWMyViewController::jumptoLevel()
{
    if (requireSignIn())
        pushScreen(new QVH5ViewController(4));
}

void KWMyViewController::msgAction()
{
    if (requireSignIn())
        pushScreen(new MyMsgViewController);
}

void KWMyViewController::allOrderAction()
{
    openOrders(0);
}

void KWMyViewController::waitPayAction()
{
    // The list has no tab for orders still to pay: they show among all orders.
    openOrders(0);
}

void KWMyViewController::waitUseAction()
{
    openOrders(1);
}

void KWMyViewController::waitCommentAction()
{
    openOrders(2);
}

void KWMyViewController::hasDoneAction()
{
    openOrders(3);
}

void KWMyViewController::myCommentAction()
{
    if (requireSignIn())
        pushScreen(new MyGradeViewController);
}

void KWMyViewController::myFavoriteAction()
{
    if (requireSignIn())
        pushScreen(new MyCollectViewController);
}

void KWMyViewController::msgPushAction()
{
    // The push, cooperation and about pages open without signing in.
    pushScreen(new KWPushViewController);
}

void KWMyViewController::togetherAction()
{
    // The page's address is the configured web host followed by a fixed path.
    pushScreen(new WebViewController(QStringLiteral("我要合作"), AppSettings::shared().webHost() + QStringLiteral("/static/cooperation/index.html")));
}

void KWMyViewController::aboutUsAction()
{
    pushScreen(new AboutUSViewController);
}

ScrollView *KWMyViewController::baseScrView() const
{
    return m_baseScrView;
}

ImageView *KWMyViewController::headerImageView() const
{
    return m_headerImageView;
}

QLabel *KWMyViewController::nickNameLabel() const
{
    return m_nickNameLabel;
}

ImageView *KWMyViewController::levelImageView() const
{
    return m_levelImageView;
}

QLabel *KWMyViewController::cacheLabel() const
{
    return m_cacheLabel;
}

QLabel *KWMyViewController::visionLabel() const
{
    return m_visionLabel;
}

ActivityIndicator *KWMyViewController::indicatorView() const
{
    return m_indicatorView;
}
