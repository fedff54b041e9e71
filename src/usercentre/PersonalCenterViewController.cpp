#include "usercentre/PersonalCenterViewController.h"

#include "usercentre/PersonalCenterView.h"

#include "common/UserInfoRefresher.h"
#include "net/LogoutService.h"
#include "platform/Screen.h"

PersonalCenterViewController::PersonalCenterViewController(QObject *parent)
    : BaseViewController(parent)
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("个人中心"));
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, [this] {
        if (m_personalCenterView)
            m_personalCenterView->refreshView();
    });
    // Whichever page asked, the page shows what the ended logout left.
    connect(LogoutService::shared(), &LogoutService::finished, this, [this] {
        if (m_personalCenterView)
            m_personalCenterView->refreshView();
    });
}

PersonalCenterViewController::~PersonalCenterViewController()
{
    m_userInfoRefresher->stop();
}

void PersonalCenterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setNeedNav(false);
    auto *page = new PersonalCenterView(QRect(0, 0, Screen::width(), Screen::height() - 49), view());
    m_personalCenterView = page;
    setTitle(QStringLiteral("个人中心"));
}

void PersonalCenterViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_personalCenterView)
        m_personalCenterView->refreshView();
    userInfoNet();
}

void PersonalCenterViewController::userInfoNet()
{
    m_userInfoRefresher->refresh();
}

void PersonalCenterViewController::logOutNet()
{
    LogoutService::shared()->logout(LogoutService::LocalSignOut::WhenRequestEnds);
}

PersonalCenterView *PersonalCenterViewController::personalCenterView() const
{
    return m_personalCenterView;
}

UserInfoNetApi *PersonalCenterViewController::userInfoNetApi() const
{
    return m_userInfoRefresher->userInfoNetApi();
}
