/*
 * Exercises ScannerViewController on the fixture's navigation stack: the invitation variant's
 * title, hint and album button, and what follows once QrScanner returns a scripted result.
 * RecordingOpener stands in as the delegate and notes which screen was on top when it was told.
 * This lets the tests require that the scanner is already popped before the delegate hears the
 * result, and that a delegate lacking the callback still sees the screen close.
 */
#include "AccountScreenFixture.h"

#include "core/ScannerViewController.h"
#include "core/ScannerViewControllerDelegate.h"
#include "platform/NavigationItem.h"
#include "platform/QrScanner.h"
#include "platform/QrScannerView.h"

namespace {

// An opener that records what it was told and which screen was on top at that moment.
class RecordingOpener : public QObject, public ScannerViewControllerDelegate
{
public:
    explicit RecordingOpener(NavigationController *nav)
        : m_nav(nav)
    {
    }
    void didFinshedScanning(const std::optional<QString> &text) override
    {
        results.append(text);
        // m_nav is a QPointer, so it reads null once the navigation controller is destroyed, and
        // then null is recorded as the top.
        topWhenTold = m_nav ? m_nav->topViewController() : nullptr;
    }
    QList<std::optional<QString>> results;
    ViewController *topWhenTold = nullptr;

private:
    QPointer<NavigationController> m_nav;
};

class ScannerViewControllerTest : public AccountScreenFixture
{
};

TEST_F(ScannerViewControllerTest, VariantsShowTheirHintsAndTheAlbumButton)
{
    auto *invitation = new ScannerViewController(true);
    push(invitation);
    EXPECT_EQ(invitation->title(), QStringLiteral("扫描二维码"));
    ASSERT_NE(invitation->scannerView(), nullptr);
    EXPECT_EQ(invitation->scannerView()->hint(), QStringLiteral("扫描二维码获取邀请码"));
    ASSERT_NE(invitation->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(ScannerViewController(false).hintText(), QStringLiteral("扫描商家二维码进入店铺"));
}

TEST_F(ScannerViewControllerTest, ACameraCodePopsTheScreenBeforeTheDelegateIsTold)
{
    ViewController *opener = host->topViewController();
    RecordingOpener delegate(host);
    // Scripted before the push, so the scan started by the pushed screen yields this text.
    QrScanner::setScriptedResult(QStringLiteral("hello"));
    auto *scanner = new ScannerViewController(true);
    scanner->setDelegate(&delegate);
    push(scanner);
    ASSERT_TRUE(waitFor([&delegate] { return !delegate.results.isEmpty(); }));
    EXPECT_EQ(delegate.results, (QList<std::optional<QString>>{QStringLiteral("hello")}));
    EXPECT_EQ(delegate.topWhenTold, opener);
}

TEST_F(ScannerViewControllerTest, ADelegateWithoutTheOperationGetsNothingAndTheScreenStillCloses)
{
    ViewController *opener = host->topViewController();
    QObject plain;
    QrScanner::setScriptedResult(QStringLiteral("hello"));
    auto *scanner = new ScannerViewController(true);
    // A plain QObject does not implement ScannerViewControllerDelegate, so no result can reach it.
    // The test only requires that the opener comes back on top.
    scanner->setDelegate(&plain);
    push(scanner);
    EXPECT_TRUE(waitUntilTop(host, opener));
}

} // namespace
