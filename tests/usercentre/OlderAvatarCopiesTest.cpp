// The older avatar code that no screen reaches, driven directly: the profile page's own picker
// and storage upload, and both pages' uploads through the server.
#include "UserCentreFixture.h"

#include "model/GlobalData.h"
#include "net/UploadFaceNetApi.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/ImageCache.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerLibrary.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Fills a square with pseudo-random opaque pixels from a fixed seed, so every run gets the same
// image. Noise compresses poorly, which keeps the encoded data large.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(26);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

class OlderAvatarCopiesTest : public UserCentreFixture
{
protected:
    // Each test starts signed in as pmq_sample, with two drawn assets in the photo library and the
    // profile page pushed.
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_sample")}});
        ImagePickerLibrary::shared().setAssets(ImagePickerLibrary::drawnAssets(2));
        profile = new ChangePersonInfoViewController;
        push(profile);
    }
    void TearDown() override
    {
        // Clears the library assets set in SetUp before the base teardown, so later tests do not
        // see them.
        ImagePickerLibrary::shared().setAssets(std::nullopt);
        UserCentreFixture::TearDown();
    }
    // The avatar bucket on the fake server, whose puts of the sample user's picture succeed or are refused.
    void useStorage(bool succeed)
    {
        // Puts to the sample user's picture path get an empty raw body on success, or HTTP 403
        // otherwise.
        useServerStorage();
        server.setReply(objectPath(QStringLiteral("pmq_sample.png")),
                        succeed ? FakeServer::Reply::raw(QByteArray()) : FakeServer::Reply::httpStatus(403));
    }
    QPointer<ChangePersonInfoViewController> profile;
};

} // namespace

TEST_F(OlderAvatarCopiesTest, TheSheetOffersTheCameraAndTheAlbum)
{
    profile->changeIcon();
    ActionSheet *sheet = ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{QStringLiteral("拍照"), QStringLiteral("从手机相册选取"), QStringLiteral("取消")}));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("从手机相册选取")));
    // Waits up to 3000 ms for the picker to be on top and fully appeared before reading its
    // settings.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            auto *shown = qobject_cast<ImagePicker *>(driver->topViewController());
            return shown && shown->appearanceState() == ViewController::AppearanceState::Appeared;
        },
        3000));
    auto *picker = qobject_cast<ImagePicker *>(driver->topViewController());
    EXPECT_EQ(picker->sourceType(), ImagePicker::SourceType::PhotoLibrary);
    EXPECT_FALSE(picker->allowsEditing());
    ASSERT_TRUE(driver->tap(QStringLiteral("imagePickerPhoto_0")));
    ASSERT_TRUE(waitUntilTop(profile));
    // Every recorded request must be getUserInfo, so picking a photo here sends no upload.
    for (const RecordedRequest &request : server.requests())
        EXPECT_EQ(request.endpoint, QStringLiteral("getUserInfo")) << "this copy uploads nothing";
}

TEST_F(OlderAvatarCopiesTest, WithoutACameraTheSheetSaysSo)
{
    // With the camera reported unavailable, choosing the camera raises an alert instead of a
    // picker.
    ImagePickerCameraAccess::shared().setCameraAvailable(false);
    profile->changeIcon();
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("拍照")));
    Alert *alert = Alert::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("您的设备无法拍照，请检查设备"));
    EXPECT_EQ(alert->buttonTitles(), QStringList{QStringLiteral("知道了")});
}

TEST_F(OlderAvatarCopiesTest, APictureWithoutDataIsAnError)
{
    auto *picker = new ImagePicker;
    // The picker is presented first so the delegate call has a shown picker to finish. The info
    // map holds a null QImage as the original image.
    profile->presentViewController(picker, false);
    profile->imagePickerControllerDidFinishPickingMediaWithInfo(picker, QVariantMap{{ImagePicker::kOriginalImage, QImage()}});
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("图片错误")));
}

TEST(OlderAvatarData, ASmallPictureKeepsFullQuality)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // A flat 120x90 picture encodes to data under the large-size limit.
    const QByteArray data = ChangePersonInfoViewController::iconData(image);
    EXPECT_FALSE(data.isEmpty());
    EXPECT_LT(data.size(), ChangePersonInfoViewController::kLargeIconBytes);
}

// Encoding the same picture again at the same smaller quality never made it smaller: a picture
// still that large at 0.2 kept the page encoding for ever.
TEST(OlderAvatarData, ALargePictureIsEncodedSmallerOnceAndDone)
{
    const QImage image = noise(2400);
    // A 2400-pixel noise square stays at or above the limit after the reduced encoding. Staying
    // under four times the limit shows that it was encoded smaller once and returned.
    const QByteArray data = ChangePersonInfoViewController::iconData(image);
    EXPECT_GE(data.size(), ChangePersonInfoViewController::kLargeIconBytes) << "still large at 0.2";
    EXPECT_LT(data.size(), 4 * ChangePersonInfoViewController::kLargeIconBytes);
}

TEST_F(OlderAvatarCopiesTest, AStoredUploadEmptiesTheImageCacheOfItsAddresses)
{
    AppSettings::shared().setValue(ChangePersonInfoViewController::kImageHostSetting, QStringLiteral("https://img.example.com"));
    // Each object name maps to two URLs on the stored host: a 100 and an 800 size suffix.
    EXPECT_EQ(ChangePersonInfoViewController::imageServiceUrls(QStringLiteral("pmq_sample.png")),
              (QStringList{QStringLiteral("https://img.example.com/pmq_sample.png@100h_100w_1o"),
                           QStringLiteral("https://img.example.com/pmq_sample.png@800h_800w_1o")}));
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    const QUrl small(QStringLiteral("https://img.example.com/pmq_sample.png@100h_100w_1o"));
    // Caches the small URL with 500 bytes of disk data, so the later checks show that both the
    // memory entry and the disk entry were cleared.
    ImageCache::shared().storeImage(small, picture, QByteArray(500, 'x'));
    useStorage(true);
    // Uploads to pmq_sample.png, the path that useStorage answered.
    profile->uploadObjectAsyncWithData(QByteArray("jpeg"), QStringLiteral("pmq_sample.png"));
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("头像上传成功")));
    EXPECT_TRUE(ImageCache::shared().imageForUrl(small).isNull());
    EXPECT_EQ(ImageCache::shared().diskSizeBytes(), 0);
}

TEST_F(OlderAvatarCopiesTest, AFailedStorageUploadSaysSo)
{
    useStorage(false);
    profile->uploadObjectAsyncWithData(QByteArray("jpeg"), QStringLiteral("pmq_sample.png"));
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("头像上传失败")));
}

TEST_F(OlderAvatarCopiesTest, TheEditorsServerUploadKeepsTheUrlAndGoesBack)
{
    // The reply carries imgUrl, which the last check expects in the user's record.
    server.setReply(QStringLiteral("postPortrait"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("imgUrl"), QStringLiteral("https://img.example.com/a.jpg")}}));
    auto *editor = new QVChangePersonInfoDetailViewController;
    editor->setType(QVChangePersonInfoDetailViewController::AvatarType);
    push(editor);
    QPointer<QVChangePersonInfoDetailViewController> watched(editor);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    editor->uoloadIconNet(image);
    // Success shows as the editor leaving, with the profile back on top.
    ASSERT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == profile.data(); }, 3000));
    const RecordedRequest sent = lastRequestTo(QStringLiteral("postPortrait"));
    EXPECT_EQ(sent.endpoint, QStringLiteral("postPortrait"));
    EXPECT_EQ(sent.arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    // Exactly one file part, named image.
    ASSERT_EQ(sent.files.size(), 1);
    EXPECT_EQ(sent.files.first().fileName, QStringLiteral("image"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->imgUrl(), QStringLiteral("https://img.example.com/a.jpg"));
}

TEST_F(OlderAvatarCopiesTest, TheEditorsServerUploadStaysOnARefusal)
{
    // An envelope with code 1 and a message; the hud is expected to show that message.
    server.setReply(QStringLiteral("postPortrait"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("图片过大")));
    auto *editor = new QVChangePersonInfoDetailViewController;
    editor->setType(QVChangePersonInfoDetailViewController::AvatarType);
    push(editor);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    editor->uoloadIconNet(image);
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("图片过大")));
    // A short wait lets any delayed pop happen before checking that the editor is still on top.
    QTest::qWait(50);
    EXPECT_EQ(nav->topViewController(), editor);
    // The refusal leaves imgUrl empty in the signed-in record.
    EXPECT_TRUE(GlobalData::sharedInstance()->selfInfo()->imgUrl().isEmpty());
}
