#pragma once

#include "core/BaseView.h"

#include <QPointer>
#include <QRect>
#include <QString>

class ActivityIndicator;
class HNProgressView;
class ImageView;
class QLabel;
class QPushButton;
class ScrollView;

// The older personal centre's page: the header with the avatar and nickname, the level strip
// with its bar and experience, the rows to the orders, own ratings, favourites, push status, the
// image cache and the about page, and the logout button. It fills itself from the signed-in user
// and tells its screen which entry was tapped.
class PersonalCenterView : public BaseView
{
    Q_OBJECT
public:
    // The header's and the level strip's heights.
    static constexpr int kHeaderHeight = 178;
    static constexpr int kLevelHeight = 91;
    // The height of an entry row.
    static constexpr int kRowHeight = 50;
    // The note under the push-status row.
    static const QString kPushNote;

    // Builds the page for the frame (the texts of the level strip are placeholders until refreshView).
    explicit PersonalCenterView(const QRect &frame, QWidget *parent = nullptr);

    // Fills the page from the user state: cache size, push status, name, avatar, level and the logout button.
    void refreshView();
    // One entry row: a white button tagged `tag` with its band, icon, title and, by tag, its right-hand part.
    QPushButton *btnWithTitle(const QString &title, const QString &imageName, const QRect &frame, int tag);

    // The header: tells profileTapped.
    void changeInfo();
    // The level strip: tells levelTapped.
    void levelAction();
    // The header's message button: tells messagesTapped.
    void messageBtnAction();
    // The rows' action by tag: 0 orders, 1 own ratings, 2 favourites, 3 nothing, 4 cache clearing, 5 about.
    void btnAction(int tag);
    // The logout button: asks "是否确定退出？" and, on "确定", tells logOutConfirmed.
    void quitAction();
    // Ends the cache clearing: the size is read again and the spinner stops.
    void hiddenActivityIndicator();

    // The height of the laid-out content: the logout button's bottom edge + 20.
    [[nodiscard]] double totleHeight() const { return m_totleHeight; }
    // The page's scroll view.
    ScrollView *scrollView() const;
    // The avatar.
    ImageView *headIcon() const;
    // The nickname or "登录/注册".
    QLabel *nameLable() const;
    // The header's message button.
    QPushButton *messageBtn() const;
    // The level strip.
    QPushButton *levelBgView() const;
    // "LV%ld".
    QLabel *levelLable() const;
    // The bar inside the level.
    HNProgressView *levelProgress() const;
    // "%@/%ld" of the experience and the next level's start.
    QLabel *currentJingyan() const;
    // The experience still needed for the next level.
    QLabel *leftJingyan() const;
    // "已开启" or "已关闭".
    QLabel *pushStatusLable() const;
    // The image cache's size.
    QLabel *cacheSize() const;
    // The spinner of the cache clearing.
    ActivityIndicator *activityIndicator() const;
    // The logout button.
    QPushButton *quitBtn() const;

signals:
    // The header was tapped: the profile page is wanted.
    void profileTapped();
    // The level strip was tapped: the personal-level page is wanted.
    void levelTapped();
    // The header's message button was tapped: the messages are wanted.
    void messagesTapped();
    // The orders row was tapped.
    void ordersTapped();
    // The own-ratings row was tapped.
    void ratingsTapped();
    // The favourites row was tapped.
    void favouritesTapped();
    // The about row was tapped.
    void aboutTapped();
    // The user confirmed the logout.
    void logOutConfirmed();

private:
    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_contentView;
    QPointer<ImageView> m_headIcon;
    QPointer<QLabel> m_nameLable;
    QPointer<QPushButton> m_messageBtn;
    QPointer<ImageView> m_messageIcon;
    QPointer<QPushButton> m_levelBgView;
    QPointer<QLabel> m_levelLable;
    QPointer<HNProgressView> m_levelProgress;
    QPointer<QLabel> m_currentJingyan;
    QPointer<QLabel> m_leftJingyan;
    QPointer<QLabel> m_pushStatusLable;
    QPointer<QLabel> m_cacheSize;
    QPointer<ActivityIndicator> m_activityIndicator;
    QPointer<QPushButton> m_quitBtn;
    double m_totleHeight = 0.0;
};
