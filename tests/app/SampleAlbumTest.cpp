/*
 * Checks the sample album that the kSampleAlbum setting adds to the image picker's shared library
 * when the client launches past the guide. Samples are told apart by their sample-album/
 * identifier prefix, and a photo counts as a real picture by the number of colours found on a
 * 20-pixel grid. One test decodes the first sample's code directly. Another opens the scanner
 * screen's album through ScreenDriver and reads the scan from a recording delegate. A test that
 * sets its own assets must keep exactly those, and TearDown drops the sample photos after the base
 * fixture has finished.
 */
#include "AppTestFixture.h"

#include "app/SampleAlbum.h"
#include "core/InviteLink.h"
#include "core/ScannerViewController.h"
#include "core/ScannerViewControllerDelegate.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/QrScanner.h"

#include "support/ScreenDriver.h"

#include <QSet>

namespace {

bool isSample(const ImagePickerAsset &asset)
{
    // Only assets with this identifier prefix count as samples; any other asset in the library is
    // ignored.
    return asset.identifier().startsWith(QStringLiteral("sample-album/"));
}

QList<ImagePickerAsset> samplesInLibrary()
{
    QList<ImagePickerAsset> samples;
    for (const ImagePickerAsset &asset : ImagePickerLibrary::shared().assets()) {
        if (isSample(asset))
            samples << asset;
    }
    return samples;
}

// How many different colours a picture holds, looked at on a coarse grid.
int colourCount(const QImage &image)
{
    // Sampling every 20th pixel each way keeps the count cheap. A 375 by 667 picture gives 19 by
    // 34 = 646 samples, and a single-colour fill gives a count of 1.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 20)
        for (int x = 0; x < image.width(); x += 20)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

class ScanRecorder : public QObject, public ScannerViewControllerDelegate
{
public:
    // Each result is appended, including an empty optional when nothing was read, so the test can
    // wait for the first call and inspect it.
    void didFinshedScanning(const std::optional<QString> &text) override { results.append(text); }
    QList<std::optional<QString>> results;
};

class SampleAlbumTest : public AppTestFixture
{
protected:
    void TearDown() override
    {
        // The base teardown runs first, so the delegate is deleted before the library's sample
        // photos are cleared.
        AppTestFixture::TearDown();
        ImagePickerLibrary::shared().setSamplePhotos(nullptr);
    }
    // Starts the client configured as run.sh configures it.
    void launchWithSampleAlbum()
    {
        // The setting is read at launch, so it must be set before launchAgain().
        AppSettings::shared().setValue(AppSettings::kSampleAlbum, QStringLiteral("true"));
        launchAgain();
    }
};

} // namespace

TEST_F(SampleAlbumTest, TheRunningClientsAlbumHoldsDrawnPhotosAndAReadableInvitation)
{
    launchWithSampleAlbum();
    const QList<ImagePickerAsset> samples = samplesInLibrary();
    // At least five samples are required because the album test waits for the fifth cell,
    // imagePickerPhoto_4.
    ASSERT_GE(samples.size(), 5);
    for (const ImagePickerAsset &photo : samples) {
        const QImage image = photo.fullScreenImage();
        EXPECT_GT(colourCount(image), 8) << "a photo, not a blank: " << photo.identifier().toStdString();
    }
    const std::optional<QString> text = QrScanner::decodeImage(samples.first().fullScreenImage());
    ASSERT_TRUE(text.has_value()) << "the first sample photo is the invitation code";
    // The decoded text must equal the link built for the sample inviter id, and reading the code
    // back out of it must give that same id.
    EXPECT_EQ(*text, InviteLink::linkWithInviterID(SampleAlbum::kSampleInviterId));
    EXPECT_EQ(InviteLink::inviteCodeFromText(*text), SampleAlbum::kSampleInviterId);
}

TEST_F(SampleAlbumTest, TestsKeepTheirOwnAlbum)
{
    // Without the setting, the library holds no samples.
    launchAgain();
    EXPECT_TRUE(samplesInLibrary().isEmpty());

    // Three drawn assets are set before launch, so the setting must add nothing and the count
    // stays at 3. The override is set back to nullopt at the end so it does not carry into later
    // tests.
    ImagePickerLibrary::shared().setAssets(ImagePickerLibrary::drawnAssets(3));
    launchWithSampleAlbum();
    EXPECT_TRUE(samplesInLibrary().isEmpty()) << "a test's own photos are all the library holds";
    EXPECT_EQ(ImagePickerLibrary::shared().assets().size(), 3);
    ImagePickerLibrary::shared().setAssets(std::nullopt);
}

TEST_F(SampleAlbumTest, TheScannersAlbumShowsTheSamplesAndReadsTheInvitation)
{
    launchWithSampleAlbum();
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    // Waits until the advertisement is gone or hidden, so taps reach the navigation stack beneath
    // it.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !delegate->lunchView() || !delegate->lunchView()->isVisible(); }));
    ScanRecorder recorder;
    auto *scanner = new ScannerViewController(true);
    // The recorder lives on this test's stack, so the scan must arrive before the test returns.
    scanner->setDelegate(&recorder);
    shownStack()->pushViewController(scanner, false);

    ScreenDriver driver(delegate->window());
    ASSERT_TRUE(driver.waitForShown(QStringLiteral("相册")));
    ASSERT_TRUE(driver.tap(QStringLiteral("相册")));
    ASSERT_TRUE(driver.waitForShown(QStringLiteral("imagePickerPhoto_4")));
    driver.screenshot(QStringLiteral("album-sample-photos"));

    // The scan result arrives later than the tap, so the test waits for the recorder before
    // reading the first result.
    ASSERT_TRUE(driver.tap(QStringLiteral("imagePickerPhoto_0")));
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return !recorder.results.isEmpty(); }));
    ASSERT_TRUE(recorder.results.first().has_value());
    EXPECT_EQ(InviteLink::inviteCodeFromText(*recorder.results.first()), SampleAlbum::kSampleInviterId);
}
