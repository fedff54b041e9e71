/*
 * Drives the travel pages through a test screen stack: the attraction list with its banner,
 * five-button tab row and three picture rows; the detail and order pages; and the custom-travel
 * form with its counters and its result page. TravelFixture pushes a list or a form and gives
 * small helpers that find the tab row, read the shown pictures, tap a button of the tab row and
 * wait for a given page to come on top. Parameterised suites cover each tab button, each counter
 * edge case and two screen widths. The width suite sets the screen size around the fixture's own
 * setup, so every page in it is built at that width.
 */
#include "StoreScreenFixture.h"

#include "common/AdCell.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "stores/LvYouBtnCell.h"
#include "stores/LvYouDetailViewController.h"
#include "stores/LvYouDingZhiResultViewController.h"
#include "stores/LvYouDingZhiViewController.h"
#include "stores/LvYouImageCell.h"
#include "stores/LvYouListViewController.h"
#include "stores/LvYouoOrderViewController.h"
#include "stores/PlaceholderTextView.h"
#include "stores/TransparentButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class TravelFixture : public StoreScreenFixture
{
protected:
    // Builds a fresh list page and pushes it, so each test starts on list 0 with the banner in row
    // 0 and the tab row in row 1.
    LvYouListViewController *openList()
    {
        auto *page = new LvYouListViewController;
        push(page);
        return page;
    }
    // Row 1 holds the tab buttons. The cast gives null when that row is not a LvYouBtnCell or is
    // not on screen, and callers then fail their own checks.
    static LvYouBtnCell *tabRow(LvYouListViewController *page)
    {
        return qobject_cast<LvYouBtnCell *>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    }
    // The pictures of the rows the table shows now, banner and tab row aside.
    static QStringList attractionPictures(LvYouListViewController *page)
    {
        QStringList names;
        for (TableViewCell *cell : page->tableView()->visibleCells()) {
            if (auto *row = qobject_cast<LvYouImageCell *>(cell))
                names << row->bgView()->imageName();
        }
        return names;
    }
    // Taps button number fifth of the tab row. It returns false when the row is not found, and
    // otherwise whatever the driver's tap reports.
    bool tapFifth(LvYouListViewController *page, int fifth)
    {
        LvYouBtnCell *row = tabRow(page);
        return row && driver->tap(row->btnList().at(fifth));
    }
    // Waits for the top screen to be of type T and shown.
    template <class T>
    T *waitForTop()
    {
        // The lambda reads the top screen again on every poll, so a page that is pushed later in
        // the wait is still found.
        T *top = nullptr;
        ScreenDriver::waitUntil([&] {
            top = qobject_cast<T *>(host->topViewController());
            return top && waitUntilTop(top, 0);
        },
                                5000);
        // The second waitUntilTop call confirms the page once more before it is returned. A page
        // that never shows gives null, which callers check with ASSERT_NE.
        return top && waitUntilTop(top) ? top : nullptr;
    }
    LvYouDingZhiViewController *openForm()
    {
        auto *form = new LvYouDingZhiViewController;
        push(form);
        return form;
    }
};

// One tab-button case: the button index, the list the page must show afterwards, and whether the
// tap pushes the form instead of changing the list.
struct FifthCase
{
    const char *name;
    int fifth;
    int list; // the list shown afterwards
    bool opensForm;
};

class TabRowTest : public TravelFixture, public ::testing::WithParamInterface<FifthCase>
{
};

// One counter case: tag picks the pair tf(6 + tag), jian(tag) and jia(tag); text is typed into the
// field first; plus picks jia over jian; expected is the field's text after one tap.
struct CounterCase
{
    const char *name;
    int tag;
    const char *text;
    bool plus;
    const char *expected;
};

class CounterTest : public TravelFixture, public ::testing::WithParamInterface<CounterCase>
{
};

class TravelWidthTest : public TravelFixture, public ::testing::WithParamInterface<int>
{
protected:
    // Sets the size before the fixture's SetUp so that the pages are laid out at the width under
    // test. A width of 414 pairs with a height of 736, and any other width with 667.
    void SetUp() override
    {
        Screen::setSize(QSize(GetParam(), GetParam() == 414 ? 736 : 667));
        TravelFixture::SetUp();
    }
    void TearDown() override
    {
        // Restores 375 by 667 only after the fixture has torn its pages down, so later tests start
        // at that size.
        TravelFixture::TearDown();
        Screen::setSize(QSize(375, 667));
    }
    // Names a screenshot after the page and the width, for example "travel-list-375".
    QString shot(const QString &page) const { return QStringLiteral("travel-%1-%2").arg(page).arg(GetParam()); }
    // Scrolls a picture page to its end.
    static void scrollToEnd(ScrollView *scroll)
    {
        scroll->setContentOffset(scroll->maximumContentOffset());
        // Lets the scroll settle before a screenshot is taken.
        ScreenDriver::processEvents(20);
    }
};

} // namespace

TEST_P(TabRowTest, EachFifthShowsItsListOrOpensTheFormKeepingTheListShown)
{
    LvYouListViewController *page = openList();
    // From list 1, so a tap that shows no list can be told from one that shows list 0.
    ASSERT_TRUE(tapFifth(page, 1));
    ASSERT_EQ(page->selectIndex(), 1);
    // Case MiddleOpensTheForm taps button 2 from list 1, and the list must still be 1 after the
    // form is popped.
    ASSERT_TRUE(tapFifth(page, GetParam().fifth));
    if (GetParam().opensForm) {
        ASSERT_NE(waitForTop<LvYouDingZhiViewController>(), nullptr);
        // Pops without animation and waits until the list is on top again, so the checks below see
        // the list in its shown state.
        host->popViewController(false);
        ASSERT_TRUE(waitUntilTop(page));
    } else {
        EXPECT_EQ(host->topViewController(), page);
    }
    EXPECT_EQ(page->selectIndex(), GetParam().list);
    // The tab row's picture follows the chosen list: list 2 gives "lvyouBtn2".
    EXPECT_EQ(tabRow(page)->bgView()->imageName(), QStringLiteral("lvyouBtn%1").arg(GetParam().list));
    const QStringList shown = attractionPictures(page);
    ASSERT_FALSE(shown.isEmpty());
    // The first shown attraction picture must be the first name of the chosen list, which shows
    // that the rows were reloaded with that list.
    EXPECT_EQ(shown.first(), page->dataList().at(GetParam().list).first());
    // An empty report means the table found no inconsistency between its rows and its cells.
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(page->tableView()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fifths, TabRowTest,
                         ::testing::Values(FifthCase{"First", 0, 0, false}, FifthCase{"Second", 1, 1, false},
                                           FifthCase{"MiddleOpensTheForm", 2, 1, true}, FifthCase{"Fourth", 3, 2, false},
                                           FifthCase{"Fifth", 4, 3, false}),
                         [](const ::testing::TestParamInfo<FifthCase> &info) { return std::string(info.param.name); });

// The tab row is filled again on every reload: a tap after several still opens one form.
TEST_F(TravelFixture, TheFormOpensOnceAfterTheTabRowWasFilledAgain)
{
    LvYouListViewController *page = openList();
    for (int fifth : {1, 3, 4, 0})
        ASSERT_TRUE(tapFifth(page, fifth));
    // Counted before the tap, so the check below proves that exactly one page was pushed even
    // though the tab row was filled again four times.
    const qsizetype below = host->viewControllers().size();
    ASSERT_TRUE(tapFifth(page, LvYouBtnCell::kCustomTravelTag));
    ASSERT_NE(waitForTop<LvYouDingZhiViewController>(), nullptr);
    // Gives any second push time to happen before the stack is counted.
    ScreenDriver::processEvents(50);
    EXPECT_EQ(host->viewControllers().size(), below + 1);
    // The list keeps its place just below the new form.
    EXPECT_EQ(host->viewControllers().at(below - 1), page);
}

TEST_F(TravelFixture, TheListShowsTheBannerTheTabRowAndThreeAttractionsOfTheChosenList)
{
    LvYouListViewController *page = openList();
    EXPECT_EQ(page->title(), QStringLiteral("旅游"));
    EXPECT_EQ(page->selectIndex(), 0);
    TableView *table = page->tableView();
    // There are five rows: banner, tab row and three attractions.
    ASSERT_EQ(table->numberOfRowsInSection(0), 5);
    const QList<QStringList> lists{{"河间府署", "盛泰温泉水世界", "纪园"},
                                   {"吴桥杂技世界", "清真北大寺", "铁佛寺"},
                                   {"长城", "故宫", "天坛"},
                                   {"摩天轮", "航母公园", "海洋世界"}};
    EXPECT_EQ(page->dataList(), lists);
    for (const QStringList &list : lists) {
        for (const QString &name : list)
            EXPECT_TRUE(Images::exists(name)) << name.toStdString();
    }
    // Every attraction row shows its own picture as the table scrolls down to it.
    for (int row = 2; row < 5; ++row) {
        // The table is scrolled first because a row that is off screen has no cell, and
        // cellForRowAtIndexPath would return null for it.
        ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(row, 0)));
        auto *cell = qobject_cast<LvYouImageCell *>(table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->bgView()->imageName(), lists.at(0).at(row - 2));
    }
}

TEST_F(TravelFixture, TheBannerTurnsThroughThreePicturesOfTheApplicationAndATapOpensNothing)
{
    // Speeds up timers so that the banner's automatic turn to picture 1 happens within the wait.
    Timer::setTimeScale(0.02);
    LvYouListViewController *page = openList();
    AdCell *banner = page->adCell();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->reuseIdentifier(), QStringLiteral("AdCellID"));
    ASSERT_EQ(banner->resourceList().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const ResourceModel &entry = banner->resourceList().at(i);
        // Each entry's imgURL holds a picture name of the application, not a web address. With an
        // empty title and an empty URL, a tap has nothing to open.
        EXPECT_EQ(entry.imgURL(), QStringLiteral("轮播图%1").arg(i + 1));
        EXPECT_TRUE(entry.title().isEmpty());
        EXPECT_TRUE(entry.URL().isEmpty());
        EXPECT_EQ(banner->imageAt(i)->imageName(), QStringLiteral("轮播图%1").arg(i + 1)) << "a picture of the application";
    }
    EXPECT_TRUE(banner->isAutoSliding());
    EXPECT_TRUE(ScreenDriver::waitUntil([banner] { return banner->currentIndex() == 1; }));
    ASSERT_TRUE(driver->tap(banner->imageAt(banner->currentIndex())));
    ScreenDriver::processEvents(50);
    // The list stays on top after the banner tap.
    EXPECT_EQ(host->topViewController(), page) << "no link, no page";
    // Switching lists keeps the one banner row where it was.
    ASSERT_TRUE(tapFifth(page, 3));
    EXPECT_EQ(page->adCell(), banner);
    // The banner is the same object before and after the tap on button 3, and it is still the cell
    // of row 0.
    EXPECT_EQ(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)), banner);
}

TEST_F(TravelFixture, TheBannerRowComesBackAfterScrollingAway)
{
    LvYouListViewController *page = openList();
    AdCell *banner = page->adCell();
    TableView *table = page->tableView();
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(4, 0)));
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(0, 0)));
    // After a scroll to the last row and back, row 0 holds the very banner object again.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)), banner);
    // The banner is kept out of the reuse pool, so no other row can take it while it is off
    // screen.
    EXPECT_FALSE(table->reusePool().contains(banner));
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table).isEmpty());
}

TEST_F(TravelFixture, AnAttractionOpensTheDetailWhoseButtonOpensTheOrderWhoseButtonGoesBack)
{
    LvYouListViewController *page = openList();
    // Button 4 shows list 3. Row 3 is that list's second attraction.
    ASSERT_TRUE(tapFifth(page, 4));
    ASSERT_TRUE(driver->tapRow(page->tableView(), IndexPath::forRow(3, 0)));
    auto *detail = waitForTop<LvYouDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->title(), QStringLiteral("详情"));
    // A null index path means no row stays selected.
    EXPECT_FALSE(page->tableView()->indexPathForSelectedRow()) << "the tapped row is deselected";

    auto *detailButton = detail->view()->findChild<TransparentButton *>(QStringLiteral("detailButton"));
    ASSERT_NE(detailButton, nullptr);
    // The button lies at the bottom of the long picture, so the page is scrolled to its end before
    // the tap.
    detail->scrollView()->setContentOffset(detail->scrollView()->maximumContentOffset());
    ASSERT_TRUE(driver->tap(detailButton));
    auto *order = waitForTop<LvYouoOrderViewController>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->title(), QStringLiteral("订单填写"));

    order->scrollView()->setContentOffset(order->scrollView()->maximumContentOffset());
    ASSERT_TRUE(driver->tap(order->view()->findChild<TransparentButton *>(QStringLiteral("orderButton"))));
    // The order button pops back to the same detail object, not to a new one.
    EXPECT_EQ(waitForTop<LvYouDetailViewController>(), detail);
}

TEST_F(TravelFixture, TheBannerAndTabRowAboveAttractionsOpenNothing)
{
    LvYouListViewController *page = openList();
    // Calls the delegate directly for the banner row and the tab row, because a tap on either
    // would reach their own views and not the row selection.
    page->tableViewDidSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(0, 0));
    page->tableViewDidSelectRowAtIndexPath(page->tableView(), IndexPath::forRow(1, 0));
    ScreenDriver::processEvents(50);
    EXPECT_EQ(host->topViewController(), page);
}

TEST_F(TravelFixture, TheFormStartsWithItsPlaceholdersAndCountersOneOneAndAHundred)
{
    LvYouDingZhiViewController *form = openForm();
    EXPECT_EQ(form->title(), QStringLiteral("定制旅游"));
    // Fields 1 to 5 are text fields with hints. Fields 6 to 8 are the counters, with empty
    // placeholders and start values of 1, 1 and 100.
    const QStringList placeholders{"请选择目的地", "方便客服与您联系", "方便客服与您联系", "请选择出发地", "请选择出发时间", "", "", ""};
    const QStringList texts{"", "", "", "", "", "1", "1", "100"};
    for (int n = 1; n <= 8; ++n) {
        QLineEdit *field = form->tf(n);
        ASSERT_NE(field, nullptr) << n;
        EXPECT_EQ(field->placeholderText(), placeholders.at(n - 1)) << n;
        EXPECT_EQ(field->text(), texts.at(n - 1)) << n;
        EXPECT_EQ(field->font().pixelSize(), 14) << n;
    }
    EXPECT_TRUE(form->tf(1)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form->tf(2)->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(form->tf(6)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(form->tv1()->placeholder(), QStringLiteral("请输入您对出游的其他要求,比如:购物,接送机,导游等特殊要求(<=200字)"));
    // The fields lie where the picture draws their boxes: tf1 at 215, 260 of the 750-point design.
    EXPECT_EQ(form->tf(1)->geometry(), QRect(108, 130, 237, 40));
    EXPECT_EQ(form->tv1()->geometry(), QRect(16, 650, 343, 105));
    // The minus button of counter 0 and the plus button of counter 2 mark two corners of the
    // counter block, one row apart.
    EXPECT_EQ(form->jian(0)->geometry().topLeft(), QPoint(255, 453));
    EXPECT_EQ(form->jia(2)->geometry().topLeft(), QPoint(328, 541));
}

TEST_P(CounterTest, MinusStopsAtOneAndPlusStopsAtTheLargestValue)
{
    LvYouDingZhiViewController *form = openForm();
    // For example, tag 2 pairs tf(8) with jia(2) and jian(2).
    QLineEdit *field = form->tf(6 + GetParam().tag);
    field->setText(QString::fromUtf8(GetParam().text));
    QWidget *button = GetParam().plus ? form->jia(GetParam().tag) : form->jian(GetParam().tag);
    // Brings the button on screen first so that the driver's tap lands on it.
    form->scrollView()->scrollRectToVisible(QRectF(button->geometry()), false);
    ASSERT_TRUE(driver->tap(button));
    EXPECT_EQ(field->text(), QString::fromUtf8(GetParam().expected));
}

// Cases: minus on 1 stays at 1. Plus on 100 gives 101, and minus gives 99. On an empty field minus
// keeps it empty, and plus gives 1. The leading number of "12abc" is read, so plus gives 13. A
// 25-digit value with plus ends at the largest 64-bit signed value, and that value with minus goes
// down by one.
INSTANTIATE_TEST_SUITE_P(
    Counters, CounterTest,
    ::testing::Values(CounterCase{"OneWithMinusStaysOne", 0, "1", false, "1"}, CounterCase{"HundredWithPlus", 2, "100", true, "101"},
                      CounterCase{"HundredWithMinus", 2, "100", false, "99"}, CounterCase{"ClearedWithMinusStaysEmpty", 1, "", false, ""},
                      CounterCase{"ClearedWithPlusIsOne", 1, "", true, "1"}, CounterCase{"LeadingNumberWithPlus", 0, "12abc", true, "13"},
                      CounterCase{"TwentyFiveDigitsWithPlusStayAtTheLargestValue", 0, "1234567890123456789012345", true,
                                  "9223372036854775807"},
                      CounterCase{"LargestValueWithMinus", 1, "9223372036854775807", false, "9223372036854775806"}),
    [](const ::testing::TestParamInfo<CounterCase> &info) { return std::string(info.param.name); });

TEST_F(TravelFixture, AnEmptyFormSubmitsToTheResultWhoseButtonGoesBackToTheTypedForm)
{
    LvYouDingZhiViewController *form = openForm();
    // Typing and then clearing leaves a field that was edited but is empty again.
    ASSERT_TRUE(driver->typeInto(form->tf(2), QStringLiteral("13800138000")));
    form->tf(2)->clear();
    // The submit button sits at the bottom of the form picture, so the form is scrolled there
    // first.
    form->scrollView()->setContentOffset(form->scrollView()->maximumContentOffset());
    ScreenDriver::processEvents(20);
    ASSERT_TRUE(driver->tap(form->view()->findChild<TransparentButton *>(QStringLiteral("submitButton"))));
    auto *result = waitForTop<LvYouDingZhiResultViewController>();
    ASSERT_NE(result, nullptr) << "nothing is checked";
    EXPECT_EQ(result->title(), QStringLiteral("定制旅游"));
    // The form sends nothing to the test server on submit.
    EXPECT_EQ(server.requestCount(), 0) << "nothing is sent";

    result->scrollView()->setContentOffset(result->scrollView()->maximumContentOffset());
    ASSERT_TRUE(driver->tap(result->view()->findChild<TransparentButton *>(QStringLiteral("resultButton"))));
    EXPECT_EQ(waitForTop<LvYouDingZhiViewController>(), form);
    // The counter keeps its start value after the trip to the result page and back.
    EXPECT_EQ(form->tf(8)->text(), QStringLiteral("100"));
}

TEST_F(TravelFixture, TheFormKeepsWhatWasTypedWhileOnTheStackAndStartsAfreshWhenPushedAgain)
{
    LvYouDingZhiViewController *form = openForm();
    ASSERT_TRUE(driver->typeInto(form->tf(1), QStringLiteral("青岛")));
    form->scrollView()->setContentOffset(form->scrollView()->maximumContentOffset());
    ScreenDriver::processEvents(20);
    ASSERT_TRUE(driver->typeInto(form->tv1(), QStringLiteral("想看海")));
    // Submits by calling btnAction directly, while tv1 still has the focus from typing.
    form->btnAction();
    ASSERT_NE(waitForTop<LvYouDingZhiResultViewController>(), nullptr);
    EXPECT_FALSE(form->tv1()->hasFocus()) << "leaving the page ends the editing";
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(form));
    EXPECT_EQ(form->tf(1)->text(), QStringLiteral("青岛"));
    EXPECT_EQ(form->tv1()->text(), QStringLiteral("想看海"));
    // Pops the form itself. The new form pushed after this shows empty fields and counters back at
    // 1.
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(root));
    LvYouDingZhiViewController *again = openForm();
    EXPECT_TRUE(again->tf(1)->text().isEmpty());
    EXPECT_EQ(again->tf(6)->text(), QStringLiteral("1"));
}

TEST_F(TravelFixture, TheReturnKeyAndATapOnThePictureEndTheEditing)
{
    LvYouDingZhiViewController *form = openForm();
    ASSERT_TRUE(driver->tap(form->tf(4)));
    ASSERT_TRUE(form->tf(4)->hasFocus());
    // Return ends the editing: the field gives up its focus.
    QTest::keyClick(form->tf(4), Qt::Key_Return);
    EXPECT_FALSE(form->tf(4)->hasFocus());
    ASSERT_TRUE(driver->tap(form->tf(5)));
    ASSERT_TRUE(form->tf(5)->hasFocus());
    // A place on the picture between the fields.
    auto *cancel = form->view()->findChild<TransparentButton *>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    // Taps a point 30 below the fifth field's bottom edge, taken in the cancel button's own
    // coordinates and mapped into the window, so the tap lands on the transparent button over the
    // picture.
    driver->tapAt(cancel->mapTo(driver->window(), QPoint(20, form->tf(5)->geometry().bottom() + 30)));
    EXPECT_FALSE(form->tf(5)->hasFocus());
}

TEST_F(TravelFixture, TheFixedPicturesAreDrawnAtTheirDesignHeights)
{
    // The heights of the full page pictures, all drawn for a width of 750. The width test scales
    // them the same way to get the on-screen heights.
    const struct
    {
        ImageNames::Picture picture;
        int height;
    } pages[] = {{ImageNames::TravelDetailPage, 2070},
                 {ImageNames::TravelOrderPage, 1326},
                 {ImageNames::TravelCustomForm, 1798},
                 {ImageNames::TravelCustomDone, 1206}};
    for (const auto &page : pages)
        EXPECT_EQ(Images::named(page.picture).size(), QSize(750, page.height)) << ImageNames::name(page.picture).toStdString();
    EXPECT_EQ(Images::named(ImageNames::TravelTabs0).size(), QSize(750, 114));
    EXPECT_EQ(Images::named(ImageNames::TravelBanner1).size(), QSize(750, 327));
    EXPECT_EQ(Images::named(ImageNames::TravelGreatWall).size(), QSize(750, 466));
}

TEST_P(TravelWidthTest, PagesFollowTheScreenWidthAndTheirButtonsEndWithThePicture)
{
    const int W = GetParam();
    LvYouListViewController *list = openList();
    TableView *table = list->tableView();
    // Each row height is the picture height scaled from 750 to W. At W = 375 the banner row is
    // 163.5, the tab row 57 and an attraction row 233.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 327.0 * W / 750);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(), 114.0 * W / 750);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(2, 0)).height(), 466.0 * W / 750);
    for (TransparentButton *button : tabRow(list)->btnList())
        EXPECT_NEAR(button->width(), W / 5.0, 1.0);
    // QRect::right is inclusive, so W - 1 means the last button reaches the screen's right edge.
    EXPECT_EQ(tabRow(list)->btnList().last()->geometry().right(), W - 1);
    driver->screenshot(shot(QStringLiteral("list")));
    ASSERT_TRUE(tapFifth(list, 3));
    ASSERT_TRUE(driver->scrollToRow(table, IndexPath::forRow(3, 0)));
    driver->screenshot(shot(QStringLiteral("list-beijing")));

    host->pushViewController(new LvYouDetailViewController, false);
    auto *detail = waitForTop<LvYouDetailViewController>();
    ASSERT_NE(detail, nullptr);
    const QRect picture = detail->pictureView()->geometry();
    // The picture is scaled to W and rounded: 2070 × 414 / 750 = 1142.64 gives 1143, and at 375 it
    // is exactly 1035.
    EXPECT_EQ(picture.size(), QSize(W, qRound(2070.0 * W / 750)));
    // The scroll area is exactly as tall as the picture, so scrolling to the end shows the button
    // at its foot.
    EXPECT_DOUBLE_EQ(detail->scrollView()->contentSize().height(), picture.height());
    const QRect button = detail->view()->findChild<TransparentButton *>(QStringLiteral("detailButton"))->geometry();
    EXPECT_EQ(button.bottomRight(), picture.bottomRight());
    // 379 of the 750 design points: 189.5 at W = 375.
    EXPECT_NEAR(button.width(), 379.0 * W / 750, 1.0);
    driver->screenshot(shot(QStringLiteral("detail")));
    scrollToEnd(detail->scrollView());
    driver->screenshot(shot(QStringLiteral("detail-end")));

    detail->btnAction();
    auto *order = waitForTop<LvYouoOrderViewController>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->view()->findChild<TransparentButton *>(QStringLiteral("orderButton"))->geometry().bottomRight(),
              order->pictureView()->geometry().bottomRight());
    driver->screenshot(shot(QStringLiteral("order")));
    scrollToEnd(order->scrollView());
    driver->screenshot(shot(QStringLiteral("order-end")));

    host->pushViewController(new LvYouDingZhiViewController, false);
    auto *form = waitForTop<LvYouDingZhiViewController>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(driver->typeInto(form->tf(1), QStringLiteral("青岛")));
    driver->screenshot(shot(QStringLiteral("form")));
    scrollToEnd(form->scrollView());
    // tv1 is still empty, so its placeholder shows while tf(1) holds typed text.
    EXPECT_TRUE(form->tv1()->isPlaceholderShown());
    driver->screenshot(shot(QStringLiteral("form-end")));
    for (const QString &text : {QStringLiteral("请选择目的地"), QStringLiteral("方便客服与您联系"), form->tv1()->placeholder()})
        EXPECT_EQ(ScreenDriver::missingGlyphCount(text, form->tf(2)->font()), 0) << text.toStdString();

    form->btnAction();
    auto *result = waitForTop<LvYouDingZhiResultViewController>();
    ASSERT_NE(result, nullptr);
    const QRect resultButton = result->view()->findChild<TransparentButton *>(QStringLiteral("resultButton"))->geometry();
    // The result button spans the full width and ends with the picture.
    EXPECT_EQ(resultButton.width(), W);
    EXPECT_EQ(resultButton.bottomRight(), result->pictureView()->geometry().bottomRight());
    driver->screenshot(shot(QStringLiteral("result")));
    scrollToEnd(result->scrollView());
    driver->screenshot(shot(QStringLiteral("result-end")));
}

INSTANTIATE_TEST_SUITE_P(Widths, TravelWidthTest, ::testing::Values(375, 414),
                         [](const ::testing::TestParamInfo<int> &info) { return "Width" + std::to_string(info.param); });
