/*
 * Builds the personal-centre page inside a scroll view and keeps it in step with the signed-in
 * user. The constructor lays everything out once, top to bottom, with a running y: the header, the
 * level strip, six entry rows with the push note after the fourth, and the logout button. It
 * records the total height. refreshView later changes only texts, images, the logout button's
 * visibility and the scroll content size. Taps become signals for the screen, except cache
 * clearing, which runs here with the row's spinner.
 */
#include "usercentre/PersonalCenterView.h"

#include "core/AppKeys.h"
#include "usercentre/EntryButton.h"
#include "usercentre/HNProgressView.h"
#include "usercentre/ImageCacheEntry.h"

#include "core/BaseViewController.h"
#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "model/HeaderImage.h"
#include "platform/ActivityIndicator.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

// The note's wrapped height at 14 points in a width of W − 40 decides how far the rows after the
// push row move down.
const QString PersonalCenterView::kPushNote = QStringLiteral(
    "如果你要关闭或开启Quvena的新消息通知,请在iPhone的“设置”-“通知”功能中,找到应用程序“Quvena”更改。");

namespace {

// Nobody posts it, but the page redraws its avatar when it comes.
constexpr int kCentreQuitHeight = 35;

// White 18-point centred text on a clear background, used for the header's title and the name.
QLabel *centreWhiteLabel(const QString &text, const QRect &frame, QWidget *parent)
{
    return ControlUtil::lableView(text, Qt::transparent, QColor(Qt::white), Theme::systemFont(18), frame, Qt::AlignCenter, parent);
}

// Grey 14-point text on a clear background; the caller picks the alignment.
QLabel *centreGreyLabel(const QString &text, const QRect &frame, Qt::Alignment alignment, QWidget *parent)
{
    return ControlUtil::lableView(text, Qt::transparent, Theme::textUnselected(), Theme::systemFont(14), frame, alignment, parent);
}

// With this attribute, presses pass through to the widget beneath. Icons and labels laid on the
// header or on a row button therefore never swallow that button's click.
void centreLetTouchesThrough(QWidget *widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

PersonalCenterView::PersonalCenterView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("personalCenterView"));
    const int W = frame.width();
    const int H = frame.height();
    // Any post of the header-image notification refreshes the whole page, not only the avatar.
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kHeaderImageNotification,
                                                    [this](const Notification &) { refreshView(); });

    auto *scroll = new ScrollView(this);
    m_scrollView = scroll;
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setGeometry(0, 0, W, H);
    // Every part goes into the scroll view's content widget so the parts scroll together; the
    // content size is set once the last part is placed.
    m_contentView = scroll->contentView();
    QWidget *content = m_contentView;

    // The header: title, message button, name and avatar on the gradient; a tap opens the profile.
    auto *header = new ImageView(content);
    header->setObjectName(QStringLiteral("headerView"));
    header->setImage(Images::named(ImageNames::CentreHeader));
    header->setContentMode(ImageView::ContentMode::ScaleToFill);
    header->setGeometry(0, 0, W, kHeaderHeight);
    header->setUserInteractionEnabled(true);
    // Because the title, name and avatar let touches through, a tap anywhere on the header outside
    // the message button reaches this recognizer and emits profileTapped.
    connect(new TapGestureRecognizer(header), &GestureRecognizer::triggered, this, &PersonalCenterView::changeInfo);
    centreLetTouchesThrough(centreWhiteLabel(QStringLiteral("个人中心"), QRect(0, 20, W, 44), header));

    auto *message = new QPushButton(header);
    m_messageBtn = message;
    message->setObjectName(QStringLiteral("messageBtn"));
    message->setFlat(true);
    message->setFocusPolicy(Qt::NoFocus);
    Theme::styleFlatButton(message);
    // The button takes the header's top-right 100 × 44, starting just below the status bar.
    message->setGeometry(W - 100, Screen::statusBarHeight(), 100, 44);
    connect(message, &QPushButton::clicked, this, &PersonalCenterView::messageBtnAction);
    auto *messageIcon = new ImageView(header);
    m_messageIcon = messageIcon;
    messageIcon->setObjectName(QStringLiteral("messageIcon"));
    messageIcon->setImage(Images::named(ImageNames::MessagesButton));
    messageIcon->setContentMode(ImageView::ContentMode::Center);
    // The icon is created after the button and lies over its right part; it is made transparent to
    // presses so the button still gets them.
    messageIcon->setGeometry(W - 48, 33, 28, 28);
    centreLetTouchesThrough(messageIcon);

    // 452 / 3.0 is about 150.67 and truncates to 150; the sign-in text stays until refreshView
    // finds a user.
    QLabel *name = centreWhiteLabel(QStringLiteral("登录/注册"), QRect(0, int(452 / 3.0), W, 20), header);
    m_nameLable = name;
    name->setObjectName(QStringLiteral("nameLable"));
    centreLetTouchesThrough(name);
    auto *avatar = new ImageView(header);
    m_headIcon = avatar;
    avatar->setObjectName(QStringLiteral("headIcon"));
    avatar->setImage(Images::named(ImageNames::DefaultAvatar));
    avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // A radius of half the 81-point side makes the avatar round.
    avatar->setCornerRadius(40.5);
    // W / 2 − 40.5 centres the 81-wide avatar; for W = 375 it gives 147.
    avatar->setGeometry(int(W / 2.0 - 40.5), int(187 / 3.0), 81, 81);
    centreLetTouchesThrough(avatar);

    // The level strip: icon, level, bar with experience, the remaining experience; a tap opens the level page.
    QPushButton *level = EntryButton::make(QRect(0, kHeaderHeight, W, kLevelHeight), 0, QStringLiteral("levelBgView"), content);
    m_levelBgView = level;
    level->setObjectName(QStringLiteral("levelBgView"));
    connect(level, &QPushButton::clicked, this, &PersonalCenterView::levelAction);
    QLabel *levelIcon = ControlUtil::imageView(ImageNames::name(ImageNames::LevelIcon), QRect(13, 12, 20, 20), level);
    centreLetTouchesThrough(levelIcon);
    centreLetTouchesThrough(ControlUtil::lableView(QStringLiteral("我的等级"), Qt::transparent, Theme::textDark(), Theme::systemFont(15),
                                             QRect(52, 12, 70, 20), Qt::AlignLeft | Qt::AlignVCenter, level));
    m_levelLable = ControlUtil::lableView(QStringLiteral("LV1"), Qt::transparent, Theme::levelText(), Theme::systemFont(15),
                                          QRect(142, 12, 100, 20), Qt::AlignLeft | Qt::AlignVCenter, level);
    m_levelLable->setObjectName(QStringLiteral("levelLable"));
    centreLetTouchesThrough(m_levelLable);
    // The bar runs from 50 to W − 130, for example 195 wide on a 375 screen, and ends where the
    // experience label starts.
    auto *bar = new HNProgressView(QRect(50, 42, W - 180, 16), level);
    m_levelProgress = bar;
    bar->setObjectName(QStringLiteral("levelProgress"));
    // The tints run the other way: the grey paints the track, the green the bar.
    bar->setTrackTintColor(Theme::levelBar());
    bar->setProgressTintColor(Theme::levelTrack());
    // The progress value is in the bar's pixels, so this placeholder is 30% of its width;
    // refreshView scales the user's fraction the same way.
    bar->setProgressValue(bar->width() * 0.3);
    centreLetTouchesThrough(bar);
    m_currentJingyan = centreGreyLabel(QStringLiteral("100/300"), QRect(W - 130, 42, 100, 16), Qt::AlignCenter, level);
    m_currentJingyan->setObjectName(QStringLiteral("currentJingyan"));
    centreLetTouchesThrough(m_currentJingyan);
    EntryButton::arrow(QRect(W - 44, 26, 44, 44), level);
    // Placeholder text; refreshView replaces it with the user's remaining experience or 0.
    m_leftJingyan = centreGreyLabel(QStringLiteral("距离下一等级还需要200经验"), QRect(0, 63, W - 80, 20), Qt::AlignCenter, level);
    m_leftJingyan->setObjectName(QStringLiteral("leftJingyan"));
    centreLetTouchesThrough(m_leftJingyan);

    // The rows; the note under the push status pushes the rows after it down by its own height.
    struct Row
    {
        const char16_t *title;
        ImageNames::Picture icon;
    };
    // A row's index is its tag, and both btnWithTitle and btnAction choose their case by that tag,
    // so reordering this table changes what each row shows and does.
    const Row rows[] = {
        {u"我的订单", ImageNames::CentreOrders}, {u"我的点评", ImageNames::CentreRatings},
        {u"我的收藏", ImageNames::CentreFavourites}, {u"消息推送", ImageNames::CentrePush},
        {u"清空缓存", ImageNames::CentreCache}, {u"关于我们", ImageNames::CentreAbout},
    };
    // The first row starts under the header and the level strip, at 178 + 91 = 269.
    int y = kHeaderHeight + kLevelHeight;
    for (int tag = 0; tag < 6; ++tag) {
        btnWithTitle(QString::fromUtf16(rows[tag].title), ImageNames::name(rows[tag].icon), QRect(0, y, W, kRowHeight), tag);
        y += kRowHeight;
        // After the push row the note is inserted and y moves past it. Rows sit at 269, 319, 369
        // and 419, the note starts at 469, and the cache row starts at 469 + h + 10.
        if (tag == 3) {
            const QFont font = Theme::systemFont(14);
            // h is the note's wrapped text height; the 10 added here and to y is padding around
            // it.
            const int h = int(ControlUtil::heightWithContent(kPushNote, font, W - 40));
            QLabel *note = centreGreyLabel(kPushNote, QRect(20, y, W - 40, h + 10), Qt::AlignLeft | Qt::AlignVCenter, content);
            note->setObjectName(QStringLiteral("pushNote"));
            note->setWordWrap(true);
            y += h + 10;
        }
    }

    auto *quit = new QPushButton(content);
    m_quitBtn = quit;
    quit->setObjectName(QStringLiteral("quitBtn"));
    quit->setFlat(true);
    quit->setFocusPolicy(Qt::NoFocus);
    Theme::styleFlatButton(quit);
    // The button sits 20 below the last row and is inset 20 from both sides.
    quit->setGeometry(20, y + 20, W - 40, kCentreQuitHeight);
    // The picture is the button's background, the title lies over it.
    auto *quitPicture = new ImageView(quit);
    quitPicture->setImage(Images::named(ImageNames::LogoutButton));
    quitPicture->setContentMode(ImageView::ContentMode::ScaleToFill);
    quitPicture->setGeometry(quit->rect());
    centreLetTouchesThrough(quitPicture);
    centreLetTouchesThrough(ControlUtil::lableView(QStringLiteral("退出当前账号"), Qt::transparent, QColor(Qt::white), Theme::systemFont(15),
                                             quit->rect(), Qt::AlignCenter, quit));
    connect(quit, &QPushButton::clicked, this, &PersonalCenterView::quitAction);

    // The total height is the button's bottom edge plus a 20 margin; refreshView uses it to size
    // the content.
    m_totleHeight = quit->y() + kCentreQuitHeight + 20;
    // The content is at least H − 178 high, so a short page on a tall frame still fills it. For
    // example, with 800 laid out and H = 1100 the content is 922.
    const double contentHeight = std::max(m_totleHeight, double(H - kHeaderHeight));
    scroll->setContentSize(QSizeF(W, contentHeight));
}

// Every row keeps a 6-high grey band at its top and uses the remaining height E for its icon,
// title and right-hand part. The tag selects that part: a "查看全部订单" hint for tag 0, the push status
// for 3, the cache size with a spinner for 4, and an arrow for the others.
QPushButton *PersonalCenterView::btnWithTitle(const QString &title, const QString &imageName, const QRect &frame, int tag)
{
    const int W = frame.width();
    const int R = frame.height();
    // For the 50-high rows, E = 44.
    const int E = R - 6;
    QPushButton *row = EntryButton::make(frame, tag, QStringLiteral("centreRow"), m_contentView);
    connect(row, &QPushButton::clicked, this, [this, tag] { btnAction(tag); });
    centreLetTouchesThrough(ControlUtil::lineWithFrame(QRect(0, 0, W, 6), row));
    // The icon is centred in the area below the band: (44 − 20) / 2 + 6 = 18.
    QLabel *icon = ControlUtil::imageView(imageName, QRect(12, (E - 20) / 2 + 6, 18, 20), row);
    icon->setScaledContents(true);
    centreLetTouchesThrough(icon);
    centreLetTouchesThrough(ControlUtil::lableView(title, Qt::transparent, Theme::textDark(), Theme::systemFont(15),
                                             QRect(45, 6, 80, E), Qt::AlignLeft | Qt::AlignVCenter, row));
    // The arrow takes an E-sized square at the right edge, just under the band.
    const QRect arrowFrame(W - E, 6, E, E);
    switch (tag) {
    case 0:
        centreLetTouchesThrough(centreGreyLabel(QStringLiteral("查看全部订单"), QRect(W - 100 - E, 6, 100, E), Qt::AlignRight | Qt::AlignVCenter, row));
        EntryButton::arrow(arrowFrame, row);
        break;
    case 3:
        // The status label starts empty; refreshView writes the push status into it.
        m_pushStatusLable = centreGreyLabel(QString(), QRect(W - 100, 6, 80, E), Qt::AlignRight | Qt::AlignVCenter, row);
        m_pushStatusLable->setObjectName(QStringLiteral("pushStatusLable"));
        centreLetTouchesThrough(m_pushStatusLable);
        break;
    case 4: {
        m_cacheSize = ControlUtil::lableView(ImageCacheEntry::sizeText(), Qt::transparent, Theme::plainGrey(), Theme::systemFont(16),
                                             QRect(W - 100, 6, 80, E), Qt::AlignRight | Qt::AlignVCenter, row);
        m_cacheSize->setObjectName(QStringLiteral("cacheSize"));
        centreLetTouchesThrough(m_cacheSize);
        auto *spinner = new ActivityIndicator(row);
        m_activityIndicator = spinner;
        spinner->setObjectName(QStringLiteral("activityIndicator"));
        // The spinner is centred in an E-sized square starting at W − 100, over the size label.
        spinner->move(W - 100 + (E - spinner->width()) / 2, 6 + (E - spinner->height()) / 2);
        centreLetTouchesThrough(spinner);
        break;
    }
    case 5:
        EntryButton::arrow(arrowFrame, row);
        // The last row also draws a 1-pixel line along its bottom.
        centreLetTouchesThrough(ControlUtil::lineView1pxWithFrame(QRect(0, R - 1, W, 1), row));
        break;
    default:
        EntryButton::arrow(arrowFrame, row);
        break;
    }
    return row;
}

// The cache size and push status are refreshed whenever their labels exist. The rest depends on
// whether a signed-in user with stored info is present.
void PersonalCenterView::refreshView()
{
    if (m_cacheSize)
        m_cacheSize->setText(ImageCacheEntry::sizeText());
    if (m_pushStatusLable)
        m_pushStatusLable->setText(Application::shared().currentUserNotificationTypes() != 0 ? QStringLiteral("已开启")
                                                                                               : QStringLiteral("已关闭"));
    const int W = width();
    const double H = height();
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    double contentHeight = 0;
    // The page is shown as signed out when either the sign-in check fails or no user info is
    // stored.
    if (!BaseViewController::isSignedIn() || !user) {
        m_nameLable->setText(QStringLiteral("登录/注册"));
        m_quitBtn->hide();
        m_headIcon->setImage(Images::named(ImageNames::DefaultAvatar));
        // The hidden button's room is dropped.
        contentHeight = m_totleHeight < H ? H : m_totleHeight - 75;
        m_levelLable->setText(QStringLiteral("LV0"));
        m_levelProgress->setProgressValue(0);
        m_currentJingyan->setText(QStringLiteral("0/0"));
        m_leftJingyan->setText(QStringLiteral("距离下一等级还需要0经验"));
    } else {
        m_nameLable->setText(user->nickName());
        m_quitBtn->show();
        // The avatar falls back to the default picture while no header image data is held.
        m_headIcon->setImage(HeaderImage::data().isEmpty() ? Images::named(ImageNames::DefaultAvatar) : HeaderImage::pixmap());
        contentHeight = std::max(m_totleHeight, H);
        m_levelLable->setText(QStringLiteral("LV%1").arg(user->level()));
        // The user's fraction is scaled to pixels, so 0.5 on a 195-wide bar gives 97.5.
        m_levelProgress->setProgressValue(user->currentProgress() * m_levelProgress->width());
        m_currentJingyan->setText(QStringLiteral("%1/%2").arg(user->nowEXP()).arg(user->currentTotal()));
        // nowEXP is read as an integer and the result is clamped at 0. A next-level start of 300
        // with "100" gives 200, and with "350" gives 0.
        const qint64 left = std::max<qint64>(0, user->currentTotal() - StringUtil::integerValue(user->nowEXP()));
        m_leftJingyan->setText(QStringLiteral("距离下一等级还需要%1经验").arg(left));
    }
    m_scrollView->setContentSize(QSizeF(W, contentHeight));
}

void PersonalCenterView::changeInfo()
{
    emit profileTapped();
}

void PersonalCenterView::levelAction()
{
    emit levelTapped();
}

void PersonalCenterView::messageBtnAction()
{
    emit messagesTapped();
}

// Tag 3, the push-status row, falls to the default case and does nothing.
void PersonalCenterView::btnAction(int tag)
{
    switch (tag) {
    case 0:
        emit ordersTapped();
        break;
    case 1:
        emit ratingsTapped();
        break;
    case 2:
        emit favouritesTapped();
        break;
    case 4:
        // The spinner and a callback are handed to the cache clearing; the callback runs
        // hiddenActivityIndicator.
        ImageCacheEntry::clearShowing(m_activityIndicator, this, [this] { hiddenActivityIndicator(); });
        break;
    case 5:
        emit aboutTapped();
        break;
    default:
        break;
    }
}

void PersonalCenterView::hiddenActivityIndicator()
{
    ImageCacheEntry::showSize(m_cacheSize, m_activityIndicator);
}

void PersonalCenterView::quitAction()
{
    Alert *alert = Alert::show(QStringLiteral("提示"), QStringLiteral("是否确定退出？"), {QStringLiteral("取消"), QStringLiteral("确定")});
    // If no alert could be shown, the tap has no effect.
    if (!alert)
        return;
    connect(alert, &ModalChoice::buttonTapped, this, [this](int index) {
        // Index 1 is the second button, "确定"; "取消" emits nothing.
        if (index == 1)
            emit logOutConfirmed();
    });
}

ScrollView *PersonalCenterView::scrollView() const { return m_scrollView; }
ImageView *PersonalCenterView::headIcon() const { return m_headIcon; }
QLabel *PersonalCenterView::nameLable() const { return m_nameLable; }
QPushButton *PersonalCenterView::messageBtn() const { return m_messageBtn; }
QPushButton *PersonalCenterView::levelBgView() const { return m_levelBgView; }
QLabel *PersonalCenterView::levelLable() const { return m_levelLable; }
HNProgressView *PersonalCenterView::levelProgress() const { return m_levelProgress; }
QLabel *PersonalCenterView::currentJingyan() const { return m_currentJingyan; }
QLabel *PersonalCenterView::leftJingyan() const { return m_leftJingyan; }
QLabel *PersonalCenterView::pushStatusLable() const { return m_pushStatusLable; }
QLabel *PersonalCenterView::cacheSize() const { return m_cacheSize; }
ActivityIndicator *PersonalCenterView::activityIndicator() const { return m_activityIndicator; }
QPushButton *PersonalCenterView::quitBtn() const { return m_quitBtn; }
