/*
 * Hosts the WealthView as a tab root and turns its signals into navigation. refreshAsked and each
 * appearance send a user refresh. Both this page's refresher and the shared one redraw the header
 * when they answer. pageAsked goes through openPage, which asks for a login first when nobody is
 * signed in. It then pushes the page that matches the Page.
 */
#include "orders/WealthViewController.h"

#include "orders/FoundsDetailViewController.h"
#include "orders/MoneyGate.h"
#include "orders/MyBankCardViewController.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/QVWithDrawViewController.h"
#include "orders/ReturnDetailViewController.h"
#include "usercentre/MyContactViewController.h"
#include "usercentre/MyQRCodeViewController.h"

#include "common/UserInfoRefresher.h"
#include "core/QVH5ViewController.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QWidget>

namespace {

// The tab bar's height below the page.
constexpr int kTabBarHeight = 49;
// The page type of the user's own posts (my circle).
constexpr qint64 kMyCircleH5Type = 5;

} // namespace

WealthViewController::WealthViewController(QObject *parent)
    : BaseViewController(parent)
    // A newer refresh stops the one still running, so an older answer never lands last.
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("财富中心"));
    auto redraw = [this] {
        if (m_wealthView)
            m_wealthView->refreshView();
    };
    // The answer to this page's own refresh redraws the header.
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, redraw);
    // After money moved the application's refresh reads the user again: the header follows it.
    connect(UserInfoRefresher::shared(), &UserInfoRefresher::refreshed, this, redraw);
}

void WealthViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("财富中心"));
    // A flat bar: no hairline between it and the header.
    if (NavigationController *nav = navigationController())
        nav->navigationBar()->setShadowHidden(true);
    // For a 667-high screen with a 20-high status bar: 667 − 20 − 44 − 49 = 554.
    const int height = Screen::height() - Screen::statusBarHeight() - 44 - kTabBarHeight;
    m_wealthView = new WealthView(QRect(0, 0, Screen::width(), height), view());
    connect(m_wealthView, &WealthView::refreshAsked, this, &WealthViewController::userInfoNet);
    connect(m_wealthView, &WealthView::pageAsked, this, &WealthViewController::openPage);
}

void WealthViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController()) {
        // The bar is restyled on each appearance, not once at load.
        nav->navigationBar()->setBarTintColor(Theme::brightOrange());
        nav->navigationBar()->setTranslucent(false);
        nav->navigationBar()->setShadowHidden(true);
    }
}

void WealthViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The header is drawn from the stored user at once. The refresh below redraws it again when
    // its answer comes.
    if (m_wealthView)
        m_wealthView->refreshView();
    userInfoNet();
}

bool WealthViewController::isTabRoot() const
{
    return true;
}

void WealthViewController::userInfoNet()
{
    // The refresh is sent without checking the sign-in first.
    m_userInfoRefresher->refresh();
}

void WealthViewController::openPage(WealthView::Page page)
{
    NavigationController *nav = navigationController();
    // A tap while another page is already on top is dropped, so a quick double tap pushes one
    // page.
    if (!nav || nav->topViewController() != this)
        return;
    if (!BaseViewController::isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    ViewController *opened = nullptr;
    switch (page) {
    case WealthView::Page::Withdraw: {
        // A card must be bound before anything can be withdrawn to it.
        const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
        // A missing user or a card count below 1 leads to the bind-card page.
        const qint64 cards = user ? StringUtil::integerValue(user->bankCardNum()) : 0;
        if (cards < 1)
            opened = new QVBindBankCardViewController;
        else
            opened = new QVWithDrawViewController(MoneyGate::running());
        break;
    }
    case WealthView::Page::RebateRecords:
        opened = new ReturnDetailViewController;
        break;
    case WealthView::Page::FundRecords:
        opened = new FoundsDetailViewController;
        break;
    case WealthView::Page::InvitationCard:
        opened = new MyQRCodeViewController;
        break;
    case WealthView::Page::Contacts:
        opened = new MyContactViewController;
        break;
    case WealthView::Page::Circle:
        opened = new QVH5ViewController(kMyCircleH5Type);
        break;
    case WealthView::Page::BankCard:
        opened = new MyBankCardViewController;
        break;
    }
    // A page left unset pushes nothing.
    if (opened)
        nav->pushViewController(opened, true);
}

WealthView *WealthViewController::wealthView() const
{
    return m_wealthView;
}

UserInfoNetApi *WealthViewController::userInfoNetApi() const
{
    // Exposes the request object of this page's own refresher.
    return m_userInfoRefresher->userInfoNetApi();
}
