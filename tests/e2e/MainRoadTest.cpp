/*
 * Drives the app through a first install and a whole user road against the sample server, step by
 * step in one test. The road runs through the guide pages, home and city picker, nearby search,
 * map and district filter, store page, album and ratings, a paid deal, a favourite, the order list
 * with its code and QR code, refund and rating, nickname, bank card binding, withdrawal, logout
 * and relaunch. Each step acts through the screen as a finger would and checks both what is shown
 * and the sample server's records. Locals such as the balance baseline, the paid amount and the
 * order id are captured by reference and carry from step to step, so the steps depend on their
 * order.
 */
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
#include "discovery/AreaScreenView.h"
#include "discovery/FilterButton.h"
#include "model/GlobalData.h"
#include "model/StoreInfoModel.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/QVMyActivityOrderDetailViewController.h"
#include "orders/QVMyOrderViewController.h"
#include "orders/QVWithDrawViewController.h"
#include "orders/WealthView.h"
#include "orders/WealthViewController.h"
#include "platform/AttributedLabel.h"
#include "platform/QrScanner.h"
#include "platform/TableViewCell.h"
#include "platform/TextView.h"
#include "stores/GradeStoreView.h"
#include "stores/GradeStoreViewController.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

#include <algorithm>

namespace {

// Adds city-picker helpers to the shared end-to-end fixture.
class MainRoadTest : public EndToEndFixture
{
protected:
    // Returns null when there is no app or no home controller, so callers assert on it before use.
    QPushButton *cityButton() const
    {
        // The button's text is the selected city; `pickCity` waits on it to confirm a pick.
        auto *home = app() ? app()->mainCtrl() : nullptr;
        return home ? home->mainView()->mainNavView()->leftView()->addressBtn() : nullptr;
    }
    // Picks `city` in the city picker opened from the home bar, as a user does.
    void pickCity(const QString &city)
    {
        // Fails the caller with a fatal assertion when any stage of the pick fails. Callers run it
        // inside a step so the failure stays with that step.
        ASSERT_TRUE(press(cityButton()));
        auto *picker = waitForTop<VDCityPickerController>();
        ASSERT_TRUE(picker);
        // The rows are only tapped once the picker has fully appeared, so the table has its final
        // layout.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return picker->appearanceState() == ViewController::AppearanceState::Appeared; }));
        // The hot cities show as buttons near the top; a city not among them is found by its row.
        const QList<VDCityGroup> &groups = picker->data();
        bool tapped = false;
        // Stops at the first group and row whose name matches and whose row was tapped. Duplicate
        // names further down are never reached.
        for (int g = 0; g < groups.size() && !tapped; ++g) {
            const QList<VDCity> &cities = groups.at(g).arrayCitys();
            for (int row = 0; row < cities.size(); ++row) {
                if (cities.at(row).cityName() == city) {
                    // The groups start after the picker's fixed sections. For example, a city in
                    // the third group (g = 2) at row 5 is tapped at row 5 of section
                    // `kFixedSections + 2`.
                    tapped = driver->tapRow(picker->tableView(), IndexPath::forRow(row, VDCityPickerController::kFixedSections + g));
                    break;
                }
            }
        }
        ASSERT_TRUE(tapped) << "no row for " << city.toStdString();
        // The picker closes back to the home screen, and only then is the button's text compared
        // to the city.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return qobject_cast<MainViewController *>(top()) != nullptr; }, kWaitMs));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return cityButton()->text() == city; }, kWaitMs)) << cityButton()->text().toStdString();
    }
};

} // namespace

TEST_F(MainRoadTest, TheMainRoadAsAUserGoesIt)
{
    // A plain launch, unlike the returning one, starts as a new install, so the first screen is
    // the guide.
    launch();
    if (HasFatalFailure())
        return;

    step("guide", [&] {
        // On a new install the window's root is the guide controller; the shell replaces it later.
        auto *guide = qobject_cast<LaunchViewController *>(app()->window()->rootViewController());
        ASSERT_TRUE(guide) << "a new install opens on the guide";
        // Waits for the launch image to be gone or hidden before any page is pressed.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !app()->lunchView() || !app()->lunchView()->isVisible(); }, kWaitMs));
        const QList<QWidget *> pages = guide->pages();
        // Presses every page but the last: each press must advance `currentPage` by one. The last
        // page holds the enter button instead.
        for (int page = 0; page + 1 < pages.size(); ++page) {
            ASSERT_TRUE(press(pages.at(page))) << "page " << page;
            ASSERT_TRUE(ScreenDriver::waitUntil([&] { return guide->currentPage() == page + 1; })) << "page " << page;
            // The page counts as shown halfway through the slide, and a finger on a page still
            // sliding only stops it: the next page is tapped at rest.
            ASSERT_TRUE(ScreenDriver::waitUntilAtRest(guide->myScrollView())) << "page " << page;
        }
        QWidget *enter = guide->enterButton();
        ASSERT_TRUE(enter);
        // The enter button must be both visible and not clipped to an empty rectangle before the
        // finger is put on it.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return enter->isVisible() && !driver->visibleRect(enter).isEmpty(); }));
        // A finger on a page still sliding stops it instead of pressing the button.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return guide->myScrollView()->horizontalScrollBar()->value() == 4 * 375; }));
        // The press must land on the button and leave the guide for the shell.
        ASSERT_TRUE(press(enter)) << "the enter button takes a finger";
    });

    step("shell", [&] {
        // Once the guide is left, the shell becomes the window's root with the first tab selected
        // and the home screen on top.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return shell() != nullptr; }, kWaitMs));
        EXPECT_EQ(app()->window()->rootViewController(), shell());
        EXPECT_EQ(shell()->selectedIndex(), 0);
        ASSERT_TRUE(waitForTop<MainViewController>());
    });

    step("home of 临沂市", [&] {
        // On first launch the home bar shows the default city.
        ASSERT_TRUE(cityButton());
        EXPECT_EQ(cityButton()->text(), QStringLiteral("临沂市"));
        // The sample server's categories and the templates of the home rows.
        EXPECT_TRUE(waitForText(QStringLiteral("餐饮美食")));
        EXPECT_TRUE(waitForText(QStringLiteral("最新发现")));
    });

    step("city picker to 济南市", [&] {
        pickCity(QStringLiteral("济南市"));
        // The pick is stored under the `select_city` key in user defaults, read back here to prove
        // it persists.
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), QStringLiteral("济南市"));
    });

    step("city picker back to 临沂市", [&] {
        pickCity(QStringLiteral("临沂市"));
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("select_city")), QStringLiteral("临沂市"));
        // Going back to the first city must bring its home categories back.
        EXPECT_TRUE(waitForText(QStringLiteral("餐饮美食")));
    });

    step("nearby keyword", [&] {
        // Tab 1 is the nearby list; the keyword search runs there.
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

    step("nearby filter by district", [&] {
        auto *nearby = waitForTop<NearbyViewController>();
        ASSERT_TRUE(nearby);
        NearbyView *list = nearby->nearbyView();
        // The district filter slides in. Rows are only tapped once it is visible and no longer
        // animating.
        ASSERT_TRUE(press(list->areaFilterBtn()));
        AreaScreenView *areas = list->areaScreenView();
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return areas->isVisible() && !areas->isAnimating(); }, kWaitMs));
        ASSERT_TRUE(tapRowShowing(areas->tableView(), QStringLiteral("河东区")));
        // The keyword gives way to the filters: the stores of 河东区 only.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] {
            return !areas->isVisible() && !list->isKeySearchModel() && driver->isShown(QStringLiteral("河东小吃街"))
                && !driver->isShown(QStringLiteral("老沂蒙火锅"));
        }, kWaitMs));
        // The chosen district name is kept by the list after the panel closes.
        EXPECT_EQ(list->getAreaName(), QStringLiteral("河东区"));
        EXPECT_TRUE(waitForRowPictures(list->tableView()));
        // Checks every store the list loaded, not only the rows in view, against the district the
        // sample server records for it.
        for (const StoreInfoModel &store : list->storeList())
            EXPECT_TRUE(serverStoreDistrict(store.storeId()) == "1541") << store.storeName().toStdString();
    });

    step("store page", [&] {
        // Opens the store by its entry in the popular list. A fatal failure inside the helper is
        // checked right after it.
        openPopularStore(QStringLiteral("老沂蒙火锅"));
        ASSERT_FALSE(HasFatalFailure());
        auto *store = waitForTop<QVRStoreDetailViewController>();
        ASSERT_TRUE(store);
        EXPECT_TRUE(waitForText(QStringLiteral("临沂市沂蒙路10号")));
    });

    step("album", [&] {
        // The header image is pressed by its object name to open the album, and back returns to
        // the store page.
        ASSERT_TRUE(press(QStringLiteral("headerImageView")));
        ASSERT_TRUE(waitForTop<ImageThumbailViewController>());
        EXPECT_TRUE(waitForText(QStringLiteral("商家相册")));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
    });

    step("ratings", [&] {
        auto *store = waitForTop<QVRStoreDetailViewController>();
        ASSERT_TRUE(store);
        // Found by name on each poll. Until it exists, each poll drags the table up by 250 points
        // and waits for the scroll to settle.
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
        // The table must be at rest before the press, or the finger would only stop the scroll.
        ASSERT_TRUE(ScreenDriver::waitUntilAtRest(table));
        ASSERT_TRUE(press(more));
        ASSERT_TRUE(waitForTop<UserCommitViewController>());
        EXPECT_TRUE(waitForText(QStringLiteral("用户评价")));
        EXPECT_TRUE(waitForText(QStringLiteral("沂蒙小吃货")));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
    });

    // Baselines for the purchase. The last two count all orders and two-unit orders of this deal
    // on the server.
    const long long balanceBefore = balanceFen();
    long long paidFen = 0;
    const std::size_t ordersBefore = serverOrderCount();
    const std::size_t twoUnitsBefore = serverOrderCount("老沂蒙火锅双人套餐", "2");
    step("deal bought with 2 units from the balance", [&] {
        // The sample user starts this run with a balance of 12850.
        EXPECT_EQ(balanceBefore, 12850);
        TableView *table = driver->findWidget<TableView>(QStringLiteral("tbView"));
        ASSERT_TRUE(table);
        // Waits until the ratings header is out of view after coming back from the ratings page.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !driver->isShown(QStringLiteral("用户评价")); }, kWaitMs));
        // The first deal's row may sit under the bar after the ratings were looked at: tapped as a row.
        ASSERT_TRUE(driver->scrollToRow(table, IndexPath{0, 0}));
        ASSERT_TRUE(tapRowShowing(table, QStringLiteral("老沂蒙火锅双人套餐")));
        ASSERT_TRUE(waitForTop<QVActivitiesViewController>());
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        // Signed out: the login screen comes first.
        signInOnLoginScreen();
        ASSERT_FALSE(HasFatalFailure());
        // The price offered must be the signed-in user's before buying.
        auto *deal = waitForDealOfSignedInUser();
        ASSERT_TRUE(deal);
        // The second buy tap is made on the deal page shown to the signed-in user.
        ASSERT_TRUE(tapText(QStringLiteral("立即购买")));
        auto *submit = waitForTop<QVSubmitOderViewController>();
        ASSERT_TRUE(submit);
        ASSERT_TRUE(press(submit->plusBtn()));
        // One press of plus must show 2, so the order placed has two units.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return submit->numLabel()->text() == QStringLiteral("2"); }));
        ASSERT_TRUE(press(submit->submitBtn()));
        auto *pay = waitForTop<QVPayNowViewController>();
        ASSERT_TRUE(pay);
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return pay->yueSelected() && pay->confirmPayBtn()->isEnabled(); }, kWaitMs));
        // The total shown on the pay page, converted by `fenOf`, is the amount the balance must
        // lose.
        paidFen = fenOf(pay->totalFeeLabel()->text());
        ASSERT_GT(paidFen, 0) << pay->totalFeeLabel()->text().toStdString();
        ASSERT_TRUE(press(pay->confirmPayBtn()));
        EXPECT_TRUE(waitForHud(QStringLiteral("支付成功")));
        // Checks the balance lost exactly the total shown, and that one new two-unit order exists.
        EXPECT_EQ(balanceFen(), balanceBefore - paidFen) << "the total shown is what the balance paid";
        EXPECT_EQ(serverOrderCount(), ordersBefore + 1);
        EXPECT_EQ(serverOrderCount("老沂蒙火锅双人套餐", "2"), twoUnitsBefore + 1) << "an order of two units";
    });

    // The order just paid: the newest of the sample user's orders.
    const std::string orderId = newestOrderId();

    step("back from the paid deal", [&] {
        // After the payment the deal page is on top again and takes the finger.
        ASSERT_TRUE(waitForTop<QVActivitiesViewController>());
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVRStoreDetailViewController>());
    });

    step("favourite collected", [&] {
        auto *store = waitForTop<QVRStoreDetailViewController>();
        ASSERT_TRUE(store);
        const QString storeId = store->storeId();
        // The store must not be a favourite before the tap, or the check below would pass without
        // it.
        ASSERT_FALSE(serverFavouriteStores().contains(storeId)) << "not a favourite yet";
        // The favourite button is the `rightBtn` child of the store page's navigation view.
        ASSERT_TRUE(press(driver->findByName(QStringLiteral("navView"))->findChild<QWidget *>(QStringLiteral("rightBtn"))));
        EXPECT_TRUE(waitForHud(QStringLiteral("收藏成功")));
        // The store collected just now must come first in the server's list of favourite stores.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !serverFavouriteStores().isEmpty() && serverFavouriteStores().first() == storeId; }, kWaitMs));
        // Back to the home list, where the tab bar shows again.
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<MainViewController>());
    });

    step("order in the order list", [&] {
        // An empty id would mean no order was found after the payment.
        ASSERT_FALSE(orderId.empty());
        QVMyOrderViewController *orders = openOrderList();
        ASSERT_TRUE(orders);
        const QString idText = QStringLiteral("订单号:") + QString::fromStdString(orderId);
        // The whole row is checked: deal name, unused state, quantity and the refund button.
        const QStringList row = waitForOrderRow(orders, idText);
        ASSERT_FALSE(row.isEmpty()) << "no row for " << orderId;
        EXPECT_TRUE(row.contains(QStringLiteral("老沂蒙火锅双人套餐"))) << row.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(row.contains(QStringLiteral("待使用"))) << row.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(row.contains(QStringLiteral("数量:2"))) << row.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(row.contains(QStringLiteral("退款"))) << row.join(QLatin1Char(' ')).toStdString();
        // Waits until the pictures of the rows in view have loaded.
        EXPECT_TRUE(waitForRowPictures(orders->tbView()));
    });

    step("order code and QR code", [&] {
        auto *orders = waitForTop<QVMyOrderViewController>();
        ASSERT_TRUE(orders);
        ASSERT_TRUE(tapRowShowing(orders->tbView(), QStringLiteral("订单号:") + QString::fromStdString(orderId)));
        auto *detail = waitForTop<QVMyActivityOrderDetailViewController>();
        ASSERT_TRUE(detail);
        // The code printed on the detail page and encoded in the QR code is the order's
        // `promotionCode` held by the server.
        const std::string code = serverOrderField(orderId, "promotionCode");
        ASSERT_FALSE(code.empty());
        QString spaced;
        const QString held = QString::fromStdString(code);
        // Inserts a space after every fourth character, as the page shows it. For example, a code
        // of eight characters ABCDEFGH becomes "ABCD EFGH ", trailing space included.
        for (int i = 0; i < held.size(); ++i)
            spaced += held.at(i) + QString((i + 1) % 4 == 0 ? QStringLiteral(" ") : QString());
        EXPECT_TRUE(waitForText(QStringLiteral("验证码:") + spaced)) << code;
        // The QR code as the user sees it, read back as a scanner at the store would.
        QLabel *qr = detail->qrCodeImageView();
        // The QR code is read only once its pixmap is set and its rectangle is not clipped to
        // empty.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !qr->pixmap().isNull() && !driver->visibleRect(qr).isEmpty(); }, kWaitMs));
        // The label is grabbed as rendered and decoded, and the decoded text must equal the
        // server's code.
        const std::optional<QString> read = QrScanner::decodeImage(qr->grab().toImage());
        ASSERT_TRUE(read.has_value()) << "the QR code shown does not read";
        EXPECT_EQ(read->toStdString(), code);
        // Kept under the name "detail".
        keepScreenshot(QStringLiteral("detail"));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<QVMyOrderViewController>());
    });

    step("refund", [&] {
        auto *orders = waitForTop<QVMyOrderViewController>();
        ASSERT_TRUE(orders);
        const QString idText = QStringLiteral("订单号:") + QString::fromStdString(orderId);
        // The refund asks for confirmation; the confirm tap is retried until the alert is up.
        ASSERT_TRUE(tapOrderRowButton(orders, idText, QStringLiteral("退款")));
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return driver->tapAlertButton(QStringLiteral("确定")); }, kWaitMs))
            << "the refund is asked to be confirmed";
        // Polls the row, with a short inner wait of 200 per read, until it shows the refunded
        // state.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return waitForOrderRow(orders, idText, 200).contains(QStringLiteral("已退款")); }, kWaitMs));
        EXPECT_EQ(serverOrderField(orderId, "status"), "3");
        // The refund gives back exactly what the payment took, so the balance returns to the
        // baseline.
        EXPECT_EQ(balanceFen(), balanceBefore) << "the balance paid is back";
    });

    step("order rated", [&] {
        auto *orders = waitForTop<QVMyOrderViewController>();
        ASSERT_TRUE(orders);
        const std::string usedId = "2016091818300101";
        // A fixed order of the sample data, used here for the rating.
        ASSERT_EQ(serverOrderField(usedId, "status"), "2") << "a used order waits for its rating";
        // Switches the list to the orders waiting for a rating, where this order's rating button
        // is.
        ASSERT_TRUE(press(orders->waitCommentBtn()));
        const QString idText = QStringLiteral("订单号:") + QString::fromStdString(usedId);
        ASSERT_TRUE(tapOrderRowButton(orders, idText, QStringLiteral("评价")));
        rateFiveStars(QStringLiteral("锅底很香，服务周到"));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(waitForHud(QStringLiteral("感谢您的评价")));
        ASSERT_TRUE(waitForTop<QVMyOrderViewController>());
        EXPECT_EQ(serverOrderField(usedId, "star"), "5");
        EXPECT_EQ(serverOrderField(usedId, "content"), "锅底很香，服务周到");
        // Once rated, the server holds the stars, the comment and a new status for the order.
        EXPECT_EQ(serverOrderField(usedId, "status"), "4");
        // Rated, it leaves the orders waiting for a rating.
        EXPECT_TRUE(ScreenDriver::waitUntil([&] { return waitForOrderRow(orders, idText, 200).isEmpty(); }, kWaitMs));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<KWMyViewController>());
    });

    step("favourite in the favourites", [&] {
        // The favourites list is opened from the account screen by its button's object name.
        ASSERT_TRUE(press(QStringLiteral("myFavoriteButton")));
        auto *favourites = waitForTop<MyCollectViewController>();
        ASSERT_TRUE(favourites);
        auto *table = waitForWidget<TableView>(QStringLiteral("leftTableview"));
        ASSERT_TRUE(table);
        // The store collected last comes first.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] {
            const QList<QStringList> rows = driver->visibleRowTexts(table);
            return !rows.isEmpty() && rows.first().contains(QStringLiteral("老沂蒙火锅"));
        }, kWaitMs));
        EXPECT_TRUE(waitForRowPictures(table));
        // Kept under the name "list".
        keepScreenshot(QStringLiteral("list"));
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<KWMyViewController>());
    });

    // Declared outside the step so the checks after saving compare against the same value that was
    // typed.
    const QString nickName = QStringLiteral("沂蒙老王");
    step("nickname changed", [&] {
        // The old nickname must show first, so the later check proves a change.
        ASSERT_TRUE(waitForText(QStringLiteral("拼友小王")));
        ASSERT_TRUE(press(QStringLiteral("nickNameLabel")));
        auto *info = waitForTop<ChangePersonInfoViewController>();
        ASSERT_TRUE(info);
        auto *table = waitForWidget<TableView>(QStringLiteral("personInfoTable"));
        ASSERT_TRUE(table);
        ASSERT_TRUE(tapRowShowing(table, QStringLiteral("昵称")));
        auto *detail = waitForTop<QVChangePersonInfoDetailViewController>();
        ASSERT_TRUE(detail);
        ASSERT_TRUE(typeInto(QStringLiteral("textField"), nickName));
        keepScreenshot(QStringLiteral("typed"));
        ASSERT_TRUE(press(QStringLiteral("saveButton")));
        ASSERT_TRUE(waitForTop<ChangePersonInfoViewController>());
        // Looks for the row labelled with the nickname field and requires it to hold the new name.
        // While that row is out of view the poll returns false and tries again.
        EXPECT_TRUE(ScreenDriver::waitUntil([&] {
            for (const QStringList &row : driver->visibleRowTexts(table)) {
                if (row.contains(QStringLiteral("昵称")))
                    return row.contains(nickName);
            }
            return false;
        }, kWaitMs));
        // The server's profile must hold the new nickname too, not only the screen.
        EXPECT_EQ(profileField("nickName"), nickName.toStdString());
        ASSERT_TRUE(tapBack());
        ASSERT_TRUE(waitForTop<KWMyViewController>());
        EXPECT_TRUE(waitForText(nickName));
    });

    step("bank card bound", [&] {
        // The server's card count is "0" before binding; the bind step expects "1" afterwards.
        ASSERT_EQ(profileField("bankCardNum"), "0");
        // Tab 2 is the wealth screen, where the withdraw button is.
        tapTab(2);
        ASSERT_TRUE(waitForTop<WealthViewController>());
        // Without a card the withdraw button binds one first.
        ASSERT_TRUE(press(QStringLiteral("withdrawButton")));
        auto *bind = waitForTop<QVBindBankCardViewController>();
        ASSERT_TRUE(bind);
        EXPECT_TRUE(waitForText(QStringLiteral("    138****8000")));
        ASSERT_TRUE(typeInto(QStringLiteral("nameTF"), QStringLiteral("王小明")));
        ASSERT_TRUE(typeInto(QStringLiteral("personalIdTF"), QStringLiteral("37130219900520123X")));
        ASSERT_TRUE(typeInto(QStringLiteral("cardIdTf"), QStringLiteral("6222021600123456788")));
        ASSERT_TRUE(press(QStringLiteral("getCodeBtn")));
        ASSERT_TRUE(waitForHud(QStringLiteral("验证码发送成功")));
        // The SMS code is read from the sample server's records, since no text message reaches the
        // test.
        const std::string code = server.api().lastSmsCode(kPhoneNumber);
        ASSERT_FALSE(code.empty());
        ASSERT_TRUE(typeInto(QStringLiteral("codeTF"), QString::fromStdString(code)));
        keepScreenshot(QStringLiteral("form"));
        ASSERT_TRUE(press(QStringLiteral("bindBtn")));
        EXPECT_TRUE(waitForHud(QStringLiteral("绑定成功")));
        ASSERT_TRUE(waitForTop<WealthViewController>());
        EXPECT_EQ(profileField("bankCardNum"), "1");
    });

    step("10.50 withdrawn", [&] {
        // The balance before the withdrawal; the amount shown on the withdrawal page must equal
        // it.
        const long long before = balanceFen();
        // With a card the withdraw button opens the withdrawal.
        ASSERT_TRUE(press(QStringLiteral("withdrawButton")));
        auto *withdraw = waitForTop<QVWithDrawViewController>();
        ASSERT_TRUE(withdraw);
        EXPECT_TRUE(waitForText(QStringLiteral("王小明")));
        EXPECT_TRUE(waitForText(QStringLiteral("中国工商银行")));
        // The money label's text, with the currency sign removed, must convert to the same value
        // as the server's balance.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return fenOf(withdraw->moneyLabel()->text().remove(QStringLiteral("元"))) == before; }, kWaitMs))
            << withdraw->moneyLabel()->text().toStdString();
        ASSERT_TRUE(typeInto(QStringLiteral("withMoneyTF"), QStringLiteral("10.50")));
        keepScreenshot(QStringLiteral("form"));
        ASSERT_TRUE(press(QStringLiteral("confirmBtn")));
        EXPECT_TRUE(waitForHud(QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成")));
        auto *wealth = waitForTop<WealthViewController>();
        ASSERT_TRUE(wealth);
        // Typing 10.50 takes 1050 off the balance. The refund restored the baseline, so the
        // baseline check holds as well.
        EXPECT_EQ(balanceFen(), before - 1050);
        EXPECT_EQ(balanceFen(), balanceBefore - 1050);
        // Shown again, the wealth tab shows the balance left.
        const QString left = QString::asprintf("%.2f元", double(before - 1050) / 100.0);
        EXPECT_TRUE(ScreenDriver::waitUntil([&] { return wealth->wealthView()->blanceLable()->text().startsWith(left); }, kWaitMs))
            << wealth->wealthView()->blanceLable()->text().toStdString();
    });

    step("logout", [&] {
        // Tab 4 is the account screen.
        tapTab(4);
        ASSERT_TRUE(waitForTop<KWMyViewController>());
        ASSERT_TRUE(press(QStringLiteral("nickNameLabel")));
        ASSERT_TRUE(waitForTop<ChangePersonInfoViewController>());
        auto *table = waitForWidget<TableView>(QStringLiteral("personInfoTable"));
        ASSERT_TRUE(table);
        // Scrolls to the first row of the last section so the logout button is in view before it
        // is pressed.
        ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(0, table->numberOfSections() - 1)));
        ASSERT_TRUE(press(QStringLiteral("logoutButton")));
        // Logging out asks for confirmation, which is tapped once the alert is up.
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return driver->tapAlertButton(QStringLiteral("确定")); }, kWaitMs));
        ASSERT_TRUE(waitForTop<KWMyViewController>());
        EXPECT_TRUE(waitForText(KWMyViewController::kSignInPrompt));
        // Logging out clears the signed-in user's info, and the account screen shows the sign-in
        // prompt.
        EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo().has_value());
    });

    step("restart stays signed out", [&] {
        // Quitting and launching again: this time the shell must come up without the guide.
        quit();
        launch();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ScreenDriver::waitUntil([&] { return shell() != nullptr; }, kWaitMs)) << "no guide the second time";
        ASSERT_TRUE(waitForTop<MainViewController>());
        tapTab(4);
        ASSERT_TRUE(waitForTop<KWMyViewController>());
        EXPECT_TRUE(waitForText(KWMyViewController::kSignInPrompt));
        // The logout must persist across the restart.
        EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo().has_value());
        // Signed out, the orders ask for a sign-in first.
        ASSERT_TRUE(press(QStringLiteral("allOrderButton")));
        EXPECT_TRUE(waitForTop<LoginViewController>());
    });

    step("every request of the road known to the server", [&] {
        // The sample server answers a call it does not know with this message: the client asked
        // for something the server never gives, and the user saw why not.
        EXPECT_FALSE(ScreenDriver::hudTexts().contains(QStringLiteral("未知的请求"))) << ScreenDriver::hudTexts().join(QStringLiteral(" | ")).toStdString();
    });
}
