#include "EndToEndFixture.h"

#include "app/AppDelegate.h"
#include "app/LaunchViewController.h"
#include "app/TabBarViewController.h"
#include "discovery/DiscoverNavView.h"
#include "discovery/MainNavView.h"
#include "discovery/MainView.h"
#include "discovery/MainViewController.h"
#include "discovery/MapViewController.h"
#include "discovery/NavContentView.h"
#include "discovery/NavLeftView.h"
#include "discovery/NearByNavView.h"
#include "discovery/NearbyView.h"
#include "discovery/NearbyViewController.h"
#include "discovery/VDCityPickerController.h"
#include "platform/IndexPath.h"
#include "platform/PageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "account/LoginView.h"
#include "account/LoginViewController.h"
#include "orders/QVPayNowViewController.h"
#include "orders/QVSubmitOderViewController.h"
#include "stores/ImageThumbailViewController.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "stores/UserCommitViewController.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/KWMyViewController.h"
#include "usercentre/MyCollectViewController.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"
#include "platform/Alert.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class MainRoadTest : public EndToEndFixture
{
protected:
    QPushButton *cityButton() const
    {
        auto *home = app() ? app()->mainCtrl() : nullptr;
        return home ? home->mainView()->mainNavView()->leftView()->addressBtn() : nullptr;
    }
    // Picks `city` in the city picker opened from the home bar, as a user does.
    void pickCity(const QString &city)
    {
        ASSERT_TRUE(press(cityButton()));
        auto *picker = waitForTop<VDCityPickerController>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return picker->appearanceState() == ViewController::AppearanceState::Appeared; }));
        // The hot cities show as buttons near the top; a city not among them is found by its row.
        const QList<VDCityGroup> &groups = picker->data();
        bool tapped = false;
        for (int g = 0; g < groups.size() && !tapped; ++g) {
            const QList<VDCity> &cities = groups.at(g).arrayCitys();
            for (int row = 0; row < cities.size(); ++row) {
                if (cities.at(row).cityName() == city) {
                    tapped = driver->tapRow(picker->tableView(), IndexPath::forRow(row, VDCityPickerController::kFixedSections + g));
                    break;
                }
            }
        }
        ASSERT_TRUE(tapped) << "no row for " << city.toStdString();
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<MainViewController *>(top()) != nullptr; }, kWaitMs));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return cityButton()->text() == city; }, kWaitMs)) << cityButton()->text().toStdString();
    }
};

} // namespace

TEST_F(MainRoadTest, TheMainRoadAsAUserGoesIt)
{
    launch();
    if (HasFatalFailure())
        return;

    step("guide", [&] {
        auto *guide = qobject_cast<LaunchViewController *>(app()->window()->rootViewController());
        ASSERT_TRUE(guide) << "a new install opens on the guide";
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !app()->lunchView() || !app()->lunchView()->isVisible(); }, kWaitMs));
        const QList<QWidget *> pages = guide->pages();
        for (int page = 0; page + 1 < pages.size(); ++page) {
            ASSERT_TRUE(press(pages.at(page))) << "page " << page;
            ASSERT_TRUE(ScreenDriver::waitUntil([&] { return guide->currentPage() == page + 1; })) << "page " << page;
        }
        QWidget *enter = guide->enterButton();
        ASSERT_TRUE(enter);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return enter->isVisible() && !driver->visibleRect(enter).isEmpty(); }));
        // A finger on a page still sliding stops it instead of pressing the button.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return guide->myScrollView()->horizontalScrollBar()->value() == 4 * 375; }));
        ASSERT_TRUE(press(enter)) << "the enter button takes a finger";
    });

    step("shell", [&] {
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return shell() != nullptr; }, kWaitMs));
        EXPECT_EQ(app()->window()->rootViewController(), shell());
        EXPECT_EQ(shell()->selectedIndex(), 0);
        ASSERT_TRUE(waitForTop<MainViewController>());
    });

    step("home of 临沂市", [&] {
        ASSERT_TRUE(cityButton());
        EXPECT_EQ(cityButton()->text(), QStringLiteral("临沂市"));
        // The sample server's categories and the templates of the home rows.
        EXPECT_TRUE(waitForText(QStringLiteral("餐饮美食")));
        EXPECT_TRUE(waitForText(QStringLiteral("最新发现")));
    });

    step("city picker to 济南市", [&] {
        pickCity(QStringLiteral("济南市"));
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), QStringLiteral("济南市"));
    });

    step("city picker back to 临沂市", [&] {
        pickCity(QStringLiteral("临沂市"));
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), QStringLiteral("临沂市"));
        EXPECT_TRUE(waitForText(QStringLiteral("餐饮美食")));
    });

    step("nearby keyword", [&] {
        tapTab(1);
        searchNearby(QStringLiteral("火锅"));
        auto *nearby = app()->nearbyCtrl();
        // Only stores matching the keyword are left.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] {
            return nearby->nearbyView()->isKeySearchModel() && !driver->isShown(QStringLiteral("兰山自助烤肉城"))
                && driver->isShown(QStringLiteral("老沂蒙火锅"));
        }, kWaitMs));
    });

    step("nearby row on the map", [&] {
        // A store with an address opens on the map.
        ASSERT_TRUE(tapRowShowing(app()->nearbyCtrl()->nearbyView()->tableView(), QStringLiteral("老沂蒙火锅")));
        ASSERT_TRUE(waitForTop<MapViewController>());
        EXPECT_TRUE(waitForText(QStringLiteral("老沂蒙火锅")));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<NearbyViewController>());
    });

    step("store page", [&] {
        openPopularStore(QStringLiteral("老沂蒙火锅"));
        ASSERT_FALSE(HasFatalFailure());
        auto *store = waitForTop<QVRStoreDetailViewController>();
        ASSERT_TRUE(store);
        EXPECT_TRUE(waitForText(QStringLiteral("临沂市沂蒙路10号")));
    });

    step("album", [&] {
        ASSERT_TRUE(press(QStringLiteral("headerImageView")));
        ASSERT_TRUE(waitForTop<ImageThumbailViewController>());
        EXPECT_TRUE(waitForText(QStringLiteral("商家相册")));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
    });

    step("ratings", [&] {
        auto *store = waitForTop<QVRStoreDetailViewController>();
        ASSERT_TRUE(store);
        QWidget *more = nullptr;
        TableView *table = driver->findWidget<TableView>(QStringLiteral("tbView"));
        ASSERT_TRUE(table);
        // The ratings come after the offers: scrolled to as a finger would.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] {
            more = driver->findByName(QStringLiteral("moreCommentsBtn"));
            if (!more) {
                driver->drag(table, QPointF(180, 400), QPointF(180, 150));
                ScreenDriver::waitUntilAtRest(table);
            }
            return more != nullptr;
        }, kWaitMs));
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table));
        ASSERT_TRUE(press(more));
        ASSERT_TRUE(waitForTop<UserCommitViewController>());
        EXPECT_TRUE(waitForText(QStringLiteral("用户评价")));
        EXPECT_TRUE(waitForText(QStringLiteral("沂蒙小吃货")));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
    });

    const long long balanceBefore = balanceFen();
    long long paidFen = 0;
    const std::size_t ordersBefore = serverOrderCount();
    const std::size_t twoUnitsBefore = serverOrderCount("老沂蒙火锅单人体验", "2");
    step("deal bought with 2 units from the balance", [&] {
        EXPECT_EQ(balanceBefore, 12850);
        TableView *table = driver->findWidget<TableView>(QStringLiteral("tbView"));
        ASSERT_TRUE(table);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !driver->isShown(QStringLiteral("用户评价")); }, kWaitMs));
        ASSERT_TRUE(tapWhereShown(QStringLiteral("老沂蒙火锅单人体验")));
        ASSERT_TRUE(waitForTop<QVActivitiesViewController>());
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        // Signed out: the login screen comes first.
        signInOnLoginScreen();
        ASSERT_FALSE(HasFatalFailure());
        auto *deal = waitForTop<QVActivitiesViewController>();
        ASSERT_TRUE(deal);
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        auto *submit = waitForTop<QVSubmitOderViewController>();
        ASSERT_TRUE(submit);
        ASSERT_TRUE(press(submit->plusBtn()));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return submit->numLabel()->text() == QStringLiteral("2"); }));
        ASSERT_TRUE(press(submit->submitBtn()));
        auto *pay = waitForTop<QVPayNowViewController>();
        ASSERT_TRUE(pay);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->yueSelected() && pay->confirmPayBtn()->isEnabled(); }, kWaitMs));
        paidFen = fenOf(pay->totalFeeLabel()->text());
        ASSERT_GT(paidFen, 0) << pay->totalFeeLabel()->text().toStdString();
        ASSERT_TRUE(press(pay->confirmPayBtn()));
        EXPECT_TRUE(waitForHud(QStringLiteral("支付成功")));
        EXPECT_EQ(balanceFen(), balanceBefore - paidFen) << "the total shown is what the balance paid";
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1);
        EXPECT_EQ(serverOrderCount("老沂蒙火锅单人体验", "2"), twoUnitsBefore + 1) << "an order of two units";
    });
}
