/*
 * Checks the web view controller inside the fixture's navigation stack: its title, which addresses
 * it will load, pull-to-refresh after a failed load, and where its progress line sits. Each test
 * builds a controller, pushes it through the fixture and then waits on the web view's state or
 * signals.
 */
#include "WebPageFixture.h"

#include "core/WebViewController.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"
#include "platform/WebViewProgressBar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
class WebViewControllerTest : public ::testing::Test
{
protected:
    WebPageFixture f;
};
} // namespace

TEST_F(WebViewControllerTest, KeepsTheOpenersTitleWhateverThePageSays)
{
    // The page's own title differs from the opener's, so the test can tell the two apart.
    f.setPage("/static/help/index.html", "<html><head><title>页面自己的标题</title></head><body>帮助</body></html>");
    auto *page = new WebViewController(QStringLiteral("帮助"), f.webHost() + QStringLiteral("/static/help/index.html"));
    ASSERT_TRUE(f.push(page));
    // Waits for both full progress and the end of loading; the extra 100 ms lets a late title
    // change arrive before the check.
    ASSERT_TRUE(spinUntil([&] { return page->webView()->progress() >= 1.0 && !page->webView()->isLoading(); }, 10000));
    spinFor(100);
    EXPECT_EQ(page->title(), QStringLiteral("帮助"));
    EXPECT_EQ(page->webView()->title(), QStringLiteral("页面自己的标题"));
}

TEST_F(WebViewControllerTest, OnlyWebAddressesLoad)
{
    // A custom scheme, a file path, a script URL and a non-address must each leave the view empty
    // or blank.
    for (const QString &address : {QStringLiteral("pmq://pay?productId=1&acount=1"), QStringLiteral("file:///etc/passwd"),
                                   QStringLiteral("javascript:alert(1)"), QStringLiteral("not a url")}) {
        auto *page = new WebViewController(QStringLiteral("活动"), address);
        ASSERT_TRUE(f.push(page));
        spinFor(100);
        EXPECT_TRUE(page->webView()->url().isEmpty() || page->webView()->url() == QUrl(QStringLiteral("about:blank")))
            << qPrintable(address);
        // Popped so that each address gets a fresh controller.
        f.nav->popViewController(false);
    }
}

TEST_F(WebViewControllerTest, PullingAfterAFailedLoadLoadsTheSamePageAgain)
{
    // Port 1 on the local host serves nothing here, so the load fails.
    auto *page = new WebViewController(QStringLiteral("活动"), QStringLiteral("http://127.0.0.1:1/banner.html"));
    ASSERT_TRUE(f.push(page));
    QSignalSpy failures(page->webView(), &WebView::loadFailed);
    ASSERT_TRUE(spinUntil([&] { return failures.count() >= 1; }, 10000));
    // Pulling after the failure loads the same address again, which fails a second time.
    page->webView()->beginRefreshing();
    EXPECT_TRUE(page->webView()->isRefreshing());
    QSignalSpy started(page->webView(), &WebView::loadStarted);
    ASSERT_TRUE(spinUntil([&] { return failures.count() >= 2; }, 10000));
    // At least one loadStarted after the pull shows that the pull started a load.
    EXPECT_GE(started.count(), 1);
    EXPECT_FALSE(page->webView()->isRefreshing()) << "a failed load ends the pull";
}

TEST_F(WebViewControllerTest, ProgressLineIsBackOnTheBarAfterComingBack)
{
    f.setPage("/static/cooperation/index.html", "<html><body>加盟</body></html>");
    auto *page = new WebViewController(QStringLiteral("代理商加盟"), f.webHost() + QStringLiteral("/static/cooperation/index.html"));
    ASSERT_TRUE(f.push(page));
    ASSERT_NE(page->progressView(), nullptr);
    // While on top, the progress line is a child of the navigation bar.
    EXPECT_EQ(page->progressView()->parentWidget(), f.nav->navigationBar());
    auto *above = new ViewController;
    ASSERT_TRUE(f.push(above));
    // Covered by another controller, it leaves the bar.
    EXPECT_NE(page->progressView()->parentWidget(), f.nav->navigationBar());
    f.nav->popViewController(false);
    ASSERT_TRUE(spinUntil([&] { return f.nav->topViewController() == page; }));
    ASSERT_NE(page->progressView(), nullptr);
    // After the pop it is back on the bar and shown again.
    EXPECT_EQ(page->progressView()->parentWidget(), f.nav->navigationBar());
    EXPECT_TRUE(page->progressView()->isVisible());
}
