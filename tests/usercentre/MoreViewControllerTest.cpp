// The more page: its rows and bands, the help pages, the switch that does nothing, the cache
// clearing, and the way to the feedback form and the about page, for anyone.
#include "UserCentreFixture.h"

#include "core/WebViewController.h"
#include "platform/ActivityIndicator.h"
#include "platform/AppSettings.h"
#include "platform/ImageCache.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Switch.h"
#include "platform/Timer.h"
#include "usercentre/MoreView.h"
#include "usercentre/MoreViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class MorePageTest : public UserCentreFixture
{
protected:
    // Both caches are emptied, so the cache label starts at "0K".
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
    }

    MoreViewController *open()
    {
        auto *page = new MoreViewController;
        push(page);
        return page;
    }

    // Finds a row button by the object name "moreRow" followed by its tag. It returns null when no
    // such row exists.
    static QPushButton *row(MoreView *view, int tag)
    {
        return view->findChild<QPushButton *>(QStringLiteral("moreRow%1").arg(tag));
    }
};

struct MoreRowCase
{
    const char *name;
    int tag;
    const char *title;
    // A null page means the row pushes a screen of the client, so no help URL is checked for it.
    const char *page; // the help page, or nullptr for a screen of the client
};

class MoreRowTest : public MorePageTest, public ::testing::WithParamInterface<std::tuple<MoreRowCase, bool>>
{
};

} // namespace

TEST_F(MorePageTest, SixRowsInThreeBandsMakeA282PointList)
{
    MoreViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("更多"));
    EXPECT_TRUE(page->needNav());
    MoreView *v = page->moreView();
    const int W = Screen::width();
    // The view's height is the screen height less the status bar and another 44 + 49 points.
    const int H = Screen::height() - Screen::statusBarHeight() - 44 - 49;
    EXPECT_EQ(v->geometry(), QRect(0, 0, W, H));
    // Rows are 44 high. Rows 0–1 start at 6, rows 2–3 at 100 and rows 4–5 at 194, so each band of
    // two is preceded by a 6-point gap: 6+44 = 50, 94+6 = 100, 188+6 = 194.
    const int tops[] = {6, 50, 100, 144, 194, 238};
    const char *titles[] = {"优惠指南", "支付帮助", "消息开关", "清空缓存", "意见反馈", "关于我们"};
    for (int tag = 0; tag < 6; ++tag) {
        ASSERT_NE(row(v, tag), nullptr) << tag;
        EXPECT_EQ(row(v, tag)->geometry(), QRect(0, tops[tag], W, 44)) << tag;
        EXPECT_TRUE(driver->isShown(QString::fromUtf8(titles[tag]))) << titles[tag];
    }
    // QRect::bottom() is top + height − 1, hence the +1. The last row gives 238 + 44 = 282, which
    // equals kListHeight.
    EXPECT_EQ(row(v, 5)->geometry().bottom() + 1, MoreView::kListHeight);
    // A view taller than the list: the content is as high as the view.
    EXPECT_EQ(v->scrollView()->contentSize(), QSizeF(W, std::max(282, H)));
    ASSERT_NE(v->messageSwitch(), nullptr);
    EXPECT_TRUE(v->messageSwitch()->isOn());
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("0K"));
    screenshot(QStringLiteral("more-page"));
}

TEST_F(MorePageTest, OnAShortViewTheListKeepsItsOwnHeight)
{
    // A 200-high view is shorter than the list, so the content stays 282 high.
    MoreView view(QRect(0, 0, 375, 200));
    EXPECT_EQ(view.scrollView()->contentSize(), QSizeF(375, 282));
}

TEST_F(MorePageTest, TheSwitchFlipsAndNothingElseHappens)
{
    MoreViewController *page = open();
    Switch *toggle = page->moreView()->messageSwitch();
    ASSERT_TRUE(driver->tap(toggle));
    EXPECT_FALSE(toggle->isOn());
    // Row 2 holds the switch. Tapping the row itself neither flips the switch back nor pushes
    // anything.
    ASSERT_TRUE(driver->tap(row(page->moreView(), 2)));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(MorePageTest, TheCacheSizeIsReadWhenShownAndASecondAfterClearing)
{
    MoreViewController *page = open();
    MoreView *v = page->moreView();
    QPixmap picture(4, 4);
    picture.fill(Qt::blue);
    // The image is stored after the page has shown, so the label keeps the size read on showing
    // until the next appearance.
    ImageCache::shared().storeImage(QUrl(QStringLiteral("https://img.example.com/linyi-deal.jpg")), picture, QByteArray(3500, 'x'));
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("0K"));
    // Shown again: the size is read anew.
    auto *other = new ViewController;
    nav->pushViewController(other, false);
    ASSERT_TRUE(waitUntilTop(other));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(page));
    // 3500 bytes read as "3K", because the size is shown in truncated thousands.
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("3K"));

    EXPECT_EQ(v->activityIndicator(), nullptr) << "made on the first clearing";
    // Timers are scaled by 0.05, so the re-read one second after clearing lands within the 2000 ms
    // wait.
    Timer::setTimeScale(0.05);
    ASSERT_TRUE(driver->tap(row(v, 3)));
    ASSERT_NE(v->activityIndicator(), nullptr);
    EXPECT_TRUE(v->activityIndicator()->isAnimating());
    // Right after the tap the old size is still shown; the size is only read again once the delay
    // has passed.
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("3K"));
    ASSERT_TRUE(QTest::qWaitFor([v] { return !v->activityIndicator()->isAnimating(); }, 2000));
    EXPECT_EQ(v->cacheSize()->text(), QStringLiteral("0K"));
}

TEST_P(MoreRowTest, EachRowOpensItsPageWithoutASignIn)
{
    const auto &[c, signedIn] = GetParam();
    if (signedIn)
        signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    // A fixed web host makes the expected help URL predictable.
    AppSettings::shared().setValue(AppSettings::kWebHost, QStringLiteral("https://web.pmq.test"));
    MoreViewController *page = open();
    ASSERT_TRUE(driver->tap(row(page->moreView(), c.tag)));
    ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() != page; }, 3000));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    ViewController *pushed = nav->topViewController();
    EXPECT_EQ(pushed->title(), QString::fromUtf8(c.title));
    if (c.page) {
        auto *web = qobject_cast<WebViewController *>(pushed);
        ASSERT_NE(web, nullptr);
        // The help URL is the web host, then /static/help/, then the page's file name.
        EXPECT_EQ(web->url(), QStringLiteral("https://web.pmq.test/static/help/") + QLatin1String(c.page));
    }
}

// The four rows are crossed with both sign-in states, to show that no row asks for a sign-in.
INSTANTIATE_TEST_SUITE_P(Rows, MoreRowTest,
                         ::testing::Combine(::testing::Values(MoreRowCase{"DiscountGuide", 0, "优惠指南", "discountGuide.html"},
                                                              MoreRowCase{"PaymentHelp", 1, "支付帮助", "paymentHelp.html"},
                                                              MoreRowCase{"Feedback", 4, "意见反馈", nullptr},
                                                              MoreRowCase{"About", 5, "关于我们", nullptr}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<MoreRowCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SignedIn" : "SignedOut");
                         });
