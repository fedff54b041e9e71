/*
 * Drives the publish page through its photo flow. Each test pushes a fresh page onto the fixture's
 * navigation stack, opens the multi-picker, picks or removes photos, and then checks the photo
 * list and the thumbnail strip's geometry. The picker library and camera-access singletons are
 * shared state, so SetUp seeds twenty drawn assets and an undecided camera permission, and
 * TearDown clears them again. Pickers and the browser appear and go away asynchronously, so the
 * helpers wait on presentedViewController by spinning the event loop. Each helper returns false
 * rather than asserting, so the caller's ASSERT reports the failure.
 */
#include "WebPageFixture.h"

#include "core/QVPublishViewController.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerBrowser.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/ImagePickerMulti.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"

#include "support/ScreenDriver.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PublishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Twenty assets cover the highest index any test toggles, which is 16 in the fifteen-photo
        // test.
        ImagePickerLibrary::shared().setAssets(ImagePickerLibrary::drawnAssets(20));
        // An undecided permission with a granting user choice is the default path. Tests that
        // refuse override the choice after SetUp, and setting it here for every test keeps one
        // test's refusal from reaching the next.
        ImagePickerCameraAccess::shared().setStatus(ImagePickerCameraAccess::Status::NotDetermined);
        ImagePickerCameraAccess::shared().setUserChoice(true);
        page = new QVPublishViewController;
        // The ASSERT here aborts the test if the page never becomes the top controller with its
        // view loaded.
        ASSERT_TRUE(f.push(page));
    }
    void TearDown() override
    {
        // Clearing the assets leaves the shared library unseeded for any later suite.
        ImagePickerLibrary::shared().setAssets(std::nullopt);
        ImagePickerCameraAccess::shared().setStatus(ImagePickerCameraAccess::Status::NotDetermined);
    }

    // Opens the picker and waits for it.
    ImagePickerMulti *openPicker()
    {
        page->multipleSelectionAction();
        // Gives null when no multi-picker is presented within spinUntil's default five seconds.
        if (!spinUntil([&] { return qobject_cast<ImagePickerMulti *>(page->presentedViewController()); }))
            return nullptr;
        return qobject_cast<ImagePickerMulti *>(page->presentedViewController());
    }

    // Picks the library photos `from` .. `from + count - 1` and finishes.
    bool pick(int from, int count)
    {
        ImagePickerMulti *picker = openPicker();
        if (!picker)
            return false;
        // Toggles each index once; for example, pick(3, 2) toggles indices 3 and 4.
        for (int i = from; i < from + count; ++i)
            picker->toggleAssetAt(i);
        picker->finish();
        // Success only means the picker was dismissed; the tests check photos() themselves to see
        // what was added.
        return spinUntil([&] { return page->presentedViewController() == nullptr; });
    }

    QList<ImageView *> thumbnails() const { return page->thumbnails(); }
    QPushButton *addButton() const { return page->addPhotoButton(); }
    // The add buttons the strip shows (a stale one would lie under the thumbnails).
    int shownAddButtons() const
    {
        int shown = 0;
        // Only visible buttons with the add button's label count, so a hidden leftover does not
        // raise the total.
        for (QPushButton *button : page->scrollView()->contentView()->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text() == QStringLiteral("加照片"))
                ++shown;
        }
        return shown;
    }
    // Picks `count` photos in one go, then removes the first in the browser.
    bool pickAndRemoveOne(int count)
    {
        if (!pick(0, count))
            return false;
        // showBig(0) opens the browser on the first photo directly, without a tap.
        page->showBig(0);
        if (!spinUntil([&] { return qobject_cast<ImagePickerBrowser *>(page->presentedViewController()); }))
            return false;
        auto *browser = qobject_cast<ImagePickerBrowser *>(page->presentedViewController());
        browser->deleteCurrent();
        browser->done();
        return spinUntil([&] { return page->presentedViewController() == nullptr; });
    }

    WebPageFixture f;
    QVPublishViewController *page = nullptr;
};

} // namespace

TEST_F(PublishTest, TwoPicksAddUpOnTheStrip)
{
    ASSERT_TRUE(pick(0, 3));
    ASSERT_TRUE(pick(3, 2));
    // Lets pending events run before geometry is read.
    spinFor(0);
    ASSERT_EQ(page->photos().size(), 5);
    const QList<ImageView *> thumbs = thumbnails();
    ASSERT_EQ(thumbs.size(), 5);
    for (int i = 0; i < thumbs.size(); ++i) {
        // Thumbnails are 60 wide at a stride of 65; for i = 4, x = 260.
        EXPECT_EQ(thumbs.at(i)->geometry(), QRect(65 * i, 0, 60, 60)) << i;
        // Each thumbnail's tag equals its index in the strip.
        EXPECT_EQ(thumbs.at(i)->property("tag").toInt(), i);
        EXPECT_EQ(thumbs.at(i)->contentMode(), ImageView::ContentMode::ScaleAspectFill);
    }
    ASSERT_NE(addButton(), nullptr);
    // The add button follows the fifth slot: 5 × 65 = 325.
    EXPECT_EQ(addButton()->geometry(), QRect(325, 0, 60, 60));
    EXPECT_EQ(addButton()->text(), QStringLiteral("加照片"));
    // 390 = 325 + 60 + 5, which is the add button plus one gap.
    EXPECT_EQ(page->stripContentWidth(), 390);
    EXPECT_EQ(page->scrollView()->contentSize().width(), 390);
    EXPECT_EQ(shownAddButtons(), 1) << "no stale add button stays under the thumbnails";
}

TEST_F(PublishTest, OnePickTakesAtMostFifteenPhotos)
{
    ImagePickerMulti *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->maximumNumberOfSelection(), 15);
    // Seventeen toggles select only the first fifteen; the last two are ignored at the limit.
    for (int i = 0; i < 17; ++i)
        picker->toggleAssetAt(i);
    EXPECT_EQ(picker->selectedAssets().size(), 15);
    picker->toggleAssetAt(0); // letting one go makes room again
    // With asset 0 released, index 16 fits as the fifteenth selection.
    picker->toggleAssetAt(16);
    EXPECT_EQ(picker->selectedAssets().size(), 15);
    EXPECT_TRUE(picker->selectedAssets().contains(picker->assets().at(16)));
    picker->finish();
    ASSERT_TRUE(spinUntil([&] { return page->presentedViewController() == nullptr; }));
    EXPECT_EQ(page->photos().size(), 15);
}

TEST_F(PublishTest, TheBrowserHandsBackWhatRemains)
{
    ASSERT_TRUE(pick(0, 5));
    ImageView *second = thumbnails().value(1);
    ASSERT_NE(second, nullptr);
    // A real mouse click on the second thumbnail opens the browser at index 1.
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<ImagePickerBrowser *>(page->presentedViewController()); }));
    auto *browser = qobject_cast<ImagePickerBrowser *>(page->presentedViewController());
    EXPECT_EQ(browser->currentIndex(), 1);
    browser->deleteCurrent();
    browser->done();
    ASSERT_TRUE(spinUntil([&] { return page->presentedViewController() == nullptr; }));
    spinFor(0);
    ASSERT_EQ(page->photos().size(), 4);
    // The photo after the deleted one moves into index 1.
    EXPECT_EQ(page->photos().at(1).identifier(), QStringLiteral("photo-3"));
    const QList<ImageView *> thumbs = thumbnails();
    ASSERT_EQ(thumbs.size(), 4);
    for (int i = 0; i < thumbs.size(); ++i)
        EXPECT_EQ(thumbs.at(i)->geometry(), QRect(55 * i, 0, 50, 50)) << i;
    ASSERT_NE(addButton(), nullptr);
    // 4 × 55 = 220, the same value the strip content width reports below, so the isVisible check
    // is what asserts the button can still be shown.
    EXPECT_EQ(addButton()->geometry(), QRect(220, 0, 60, 60));
    EXPECT_TRUE(addButton()->isVisible()) << "the add button must stay reachable";
    EXPECT_EQ(page->stripContentWidth(), 220);
}

TEST_F(PublishTest, FirstCameraTapAsksAndACameraPictureNeverReachesTheStrip)
{
    ASSERT_TRUE(pick(0, 2));
    ImagePickerMulti *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    // Counted before the tap, so the check below measures only the request this tap makes.
    const int asked = ImagePickerCameraAccess::shared().requestCount();
    picker->tapCamera();
    // With the permission undecided and the user choice granting, the tap asks once and then
    // presents a camera picker.
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<ImagePicker *>(page->presentedViewController()); }));
    EXPECT_EQ(ImagePickerCameraAccess::shared().requestCount(), asked + 1);
    auto *camera = qobject_cast<ImagePicker *>(page->presentedViewController());
    EXPECT_EQ(camera->sourceType(), ImagePicker::SourceType::Camera);
    EXPECT_FALSE(camera->allowsEditing());
    // Taking a picture dismisses the camera, yet the count stays at the two photos picked earlier.
    camera->takePicture();
    ASSERT_TRUE(spinUntil([&] { return page->presentedViewController() == nullptr; }));
    EXPECT_EQ(page->photos().size(), 2);
    EXPECT_EQ(thumbnails().size(), 2);
}

TEST_F(PublishTest, RefusedCameraDoesNothing)
{
    // The undecided permission from SetUp now meets a refusal.
    ImagePickerCameraAccess::shared().setUserChoice(false);
    ImagePickerMulti *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    picker->tapCamera();
    // A fixed wait, because the expected outcome is that nothing gets presented.
    spinFor(200);
    EXPECT_EQ(page->presentedViewController(), picker) << "the picker stays, no camera opens";

    // With the status already decided, another tap must neither ask again nor open a camera.
    ImagePickerCameraAccess::shared().setStatus(ImagePickerCameraAccess::Status::Restricted);
    const int asked = ImagePickerCameraAccess::shared().requestCount();
    picker->tapCamera();
    spinFor(200);
    EXPECT_EQ(page->presentedViewController(), picker);
    EXPECT_EQ(ImagePickerCameraAccess::shared().requestCount(), asked) << "a decided permission is not asked again";
}

// The page's own widths leave the add button past the scrollable width once more photos remain
// than the strip shows; the strip still scrolls far enough to reach it.
TEST_F(PublishTest, TheAddButtonStaysReachableAfterTheBrowserWithManyPhotos)
{
    // Ten photos less one leaves nine.
    ASSERT_TRUE(pickAndRemoveOne(10));
    spinFor(0);
    ASSERT_EQ(page->photos().size(), 9);
    // 495 = 55 × 9, which is also the x where the 60-wide add button starts.
    EXPECT_EQ(page->stripContentWidth(), 55 * 9);
    ASSERT_NE(addButton(), nullptr);
    EXPECT_EQ(addButton()->geometry(), QRect(55 * 9, 0, 60, 60));
    ScrollView *strip = page->scrollView();
    // After scrolling to the largest offset, the visible content rect must contain the whole
    // button.
    strip->setContentOffset(strip->maximumContentOffset());
    EXPECT_TRUE(strip->visibleContentRect().contains(QRectF(addButton()->geometry())))
        << "the strip scrolled to its end still hides the add button";
    // The driver taps through the fixture's window, so the button has to be reachable on screen.
    ScreenDriver driver(f.window.get());
    EXPECT_TRUE(driver.tap(addButton()));
    EXPECT_TRUE(spinUntil([&] { return qobject_cast<ImagePickerMulti *>(page->presentedViewController()); }));
}

TEST_F(PublishTest, ThePageShowsItsTextLocationAndDrawnAddTile)
{
    ScreenDriver driver(f.window.get());
    // The placeholder text, the location label and the pin are each looked up through the driver.
    EXPECT_TRUE(driver.isShown(QStringLiteral("说点什么吧…")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("所在位置")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("publishLocationPin")));
    // Tapping by label reaches the drawn add tile.
    ASSERT_TRUE(driver.tap(QStringLiteral("加照片")));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<ImagePickerMulti *>(page->presentedViewController()); }));
    auto *picker = qobject_cast<ImagePickerMulti *>(page->presentedViewController());
    for (int i = 0; i < 3; ++i)
        picker->toggleAssetAt(i);
    picker->finish();
    ASSERT_TRUE(spinUntil([&] { return page->presentedViewController() == nullptr; }));
    // The 300 ms wait lets the three new thumbnails draw before the screenshot is saved under
    // post-page.
    spinFor(300);
    driver.screenshot(QStringLiteral("post-page"));
}
