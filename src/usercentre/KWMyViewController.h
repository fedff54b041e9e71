#pragma once

#include "core/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

class ActivityIndicator;
class ImageView;
class QLabel;
class QPushButton;
class ScrollView;
class UserInfoNetApi;
class UserInfoRefresher;

// The personal tab's root screen: the user's avatar, nickname (or a sign-in prompt) and level
// badge, and the entries to the user's own pages: the profile, the level page, messages, the
// orders by state, own ratings, favourites, push status, the image cache with its clearing,
// cooperation and about. Most entries need a signed-in user and present the login otherwise.
class KWMyViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The content's height, in points.
    static constexpr int kContentHeight = 700;
    // The design values of the eight horizontal spacings on a 375-point screen: the leading
    // spaces of the four order shortcuts' icons and titles, in turn.
    static const QList<double> kDesignSpacings;
    // What the nickname label reads while nobody is signed in.
    static const QString kSignInPrompt;

    // The personal tab, titled "个人中心".
    explicit KWMyViewController(QObject *parent = nullptr);

    // Lays the page out once: the content, the spacings, the taps, the cache size and version.
    void viewDidLoad() override;
    // Shows the cache size, the nickname or the prompt, and the badge of the current level.
    void viewWillAppear(bool animated) override;
    // Refreshes the signed-in user.
    void viewDidAppear(bool animated) override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;

    // Re-reads the avatar and the nickname after a refresh (the badge's picture stays).
    void refreshView();
    // Starts the refresh of the signed-in user.
    void userInfoNet();
    // Back to the default avatar (after a logout).
    void changeHeader();
    // Ends the cache clearing: the size is read again and the spinner stops.
    void hiddenActivityIndicator();

    // The avatar or the nickname: the profile page.
    void changeInfoAction();
    // The level badge: the personal-level web page.
    void jumptoLevel();
    // The messages page.
    void msgAction();
    // The order list on all orders.
    void allOrderAction();
    // The order list for orders to pay (the list's first tab, all orders).
    void waitPayAction();
    // The order list on orders to use.
    void waitUseAction();
    // The order list on orders to rate.
    void waitCommentAction();
    // The order list on finished orders.
    void hasDoneAction();
    // The user's own ratings.
    void myCommentAction();
    // The user's favourites.
    void myFavoriteAction();
    // The push-status page (no sign-in needed).
    void msgPushAction();
    // Empties the image cache; the size is read again a second later.
    void clearMemeryAction();
    // The cooperation web page "我要合作".
    void togetherAction();
    // The about page.
    void aboutUsAction();

    // The cache size as the page shows it.
    [[nodiscard]] static QString cacheSizeText();

    // The scroll view of the whole page.
    ScrollView *baseScrView() const;
    // The avatar.
    ImageView *headerImageView() const;
    // The nickname or the sign-in prompt.
    QLabel *nickNameLabel() const;
    // The level badge.
    ImageView *levelImageView() const;
    // The cache size.
    QLabel *cacheLabel() const;
    // The version.
    QLabel *visionLabel() const;
    // The spinner of the cache clearing.
    ActivityIndicator *indicatorView() const;
    // The eight spacings as laid out (scaled to the screen width).
    const QList<double> &leadingConstants() const { return m_leading; }
    // The latest refresh request, while it exists.
    UserInfoNetApi *userInfoNetApi() const;
    // The level whose badge shows ("v%ld" of it; 0 signed out).
    qint64 shownLevel() const { return m_shownLevel; }

private:
    void buildContent();
    QPushButton *entryRow(QWidget *parent, int top, const QString &name, int icon, const QString &title);
    void showNickName(const QString &text);
    void centreBadge();
    bool requireSignIn();
    void pushScreen(ViewController *screen);
    void openOrders(qint64 type);

    QPointer<ScrollView> m_baseScrView;
    QPointer<QWidget> m_baseContentView;
    QPointer<ImageView> m_headerImageView;
    QPointer<QLabel> m_nickNameLabel;
    QPointer<ImageView> m_levelImageView;
    QPointer<QLabel> m_cacheLabel;
    QPointer<QLabel> m_visionLabel;
    QPointer<ActivityIndicator> m_indicatorView;
    QList<double> m_leading;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
    qint64 m_shownLevel = 0;
};
