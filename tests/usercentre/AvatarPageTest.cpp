// The avatar page: a photo from the album or the camera, cropped, stored in object storage as
// small JPEG data, kept on the phone and read back at full quality.
#include "UserCentreFixture.h"

#include "SampleServer.h"
#include "support/FreshClient.h"

#include "core/AppKeys.h"
#include "model/GlobalData.h"
#include "model/HeaderImage.h"
#include "platform/Alert.h"
#include "platform/Dispatch.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/ImageView.h"
#include "platform/Toast.h"
#include "platform/UserDefaults.h"
#include "usercentre/AvatarUpload.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

using Editor = QVChangePersonInfoDetailViewController;

// A photo that looks like one: a gradient with shapes, so the JPEG sizes mean something.
QImage photo(const QColor &tint)
{
    // A 640 by 480 picture with a gradient, a disc and a band, so JPEG encoding has real detail to
    // compress and sizes at different settings differ.
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, tint.lighter(150));
    sky.setColorAt(1, tint.darker(130));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(250, 220, 120));
    painter.drawEllipse(QPoint(470, 120), 60, 60);
    painter.setBrush(QColor(60, 110, 60));
    painter.drawRect(0, 330, 640, 150);
    return image;
}

QImage decoded(const QByteArray &data)
{
    return QImage::fromData(data);
}

// Reports the image format Qt detects from the bytes themselves, not from any key or file name,
// e.g. "jpeg" for data stored under a ".png" key.
QByteArray formatOf(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

// One object sent to or read from the storage route, as the fake server received it.
struct Transfer
{
    QString bucketName;
    QString objectKey;
    QByteArray data;
};

// Starts each test on a plain "用户信息" page with two album photos; the avatar page is pushed over
// it, so a return to `profile` means the avatar page popped.
class AvatarPageTest : public UserCentreFixture
{
protected:
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        ImagePickerLibrary::shared().setAssets(QList<ImagePickerAsset>{
            ImagePickerAsset(QStringLiteral("photo-1"), photo(QColor(90, 140, 200))),
            ImagePickerAsset(QStringLiteral("photo-2"), photo(QColor(200, 120, 80)))});
        profile = new ViewController;
        profile->setTitle(QStringLiteral("用户信息"));
        push(profile);
    }
    void TearDown() override
    {
        // Unsets the album and any queued camera image so the next test gets neither.
        ImagePickerLibrary::shared().setAssets(std::nullopt);
        ImagePicker::setNextCameraImage(QImage());
        UserCentreFixture::TearDown();
    }

    // With useServerStorage, every put and read of `key` gets its answer from the queue, held
    // until the test ends it (finishTransfer). The storage client meets them on its own thread,
    // as it meets the real storage.
    // The next transfer of `key` succeeds (a read-back gives `data`), once it is let go.
    void queueTransfer(const QString &key, const QByteArray &data = QByteArray())
    {
        // The answer is held until finishTransfer lets it go, so a test can act while a put or
        // read-back is still on its way and decide when it ends.
        server.queueAnswer(objectPath(key), FakeServer::Answer(FakeServer::Reply::raw(data)).heldUntilReleased());
    }
    // The next transfer of `key` is refused, once it is let go.
    void queueRefusedTransfer(const QString &key)
    {
        server.queueAnswer(objectPath(key), FakeServer::Answer(FakeServer::Reply::httpStatus(403)).heldUntilReleased());
    }
    // Lets the transfer on its way end with its queued answer.
    void finishTransfer() { ASSERT_TRUE(server.releaseWhenHeld(1)); }
    // The puts ("PUT") or reads ("GET") the storage route received, oldest first.
    QList<Transfer> transfers(const QString &method) const
    {
        // Keeps only requests whose path splits into three parts starting with "oss";
        // "/oss/pmq-header/wang01.png" gives bucket "pmq-header" and key "wang01.png", the key
        // percent-decoded.
        QList<Transfer> found;
        for (const RecordedRequest &request : server.requests()) {
            const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (request.method == method && parts.size() == 3 && parts.first() == QLatin1String("oss"))
                found << Transfer{parts.at(1), QUrl::fromPercentEncoding(parts.at(2).toUtf8()), request.body};
        }
        return found;
    }
    int putCount() const { return int(transfers(QStringLiteral("PUT")).size()); }
    int getCount() const { return int(transfers(QStringLiteral("GET")).size()); }

    // Pushes a new editor set to its avatar type, which is the page under test.
    Editor *openAvatarPage()
    {
        auto *page = new Editor;
        page->setType(Editor::AvatarType);
        push(page);
        return page;
    }

    ImagePicker *presentedPicker() const
    {
        ImagePicker *picker = nullptr;
        // Waits for the picker to be the top controller and fully appeared, so taps on its photos
        // or buttons reach it; nullptr after three seconds without that.
        const bool shown = QTest::qWaitFor(
            [this, &picker] {
                ViewController *top = driver->topViewController();
                picker = qobject_cast<ImagePicker *>(top);
                return picker && picker->appearanceState() == ViewController::AppearanceState::Appeared;
            },
            3000);
        return shown ? picker : nullptr;
    }

    // Picks the first album photo through the page's album button, as a user would.
    void pickFromAlbum(Editor *page)
    {
        // Taps the page's album button with real mouse events, as a user would.
        tap(page->view()->findChild<QWidget *>(QStringLiteral("albumButton")));
        ImagePicker *picker = presentedPicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->sourceType(), ImagePicker::SourceType::PhotoLibrary);
        EXPECT_TRUE(picker->allowsEditing());
        // Picks the first album photo, the one with the blue tint.
        ASSERT_TRUE(driver->tap(QStringLiteral("imagePickerPhoto_0")));
    }

    // As `userName`, with the put of its avatar and then a read-back giving `readBack` queued:
    // an album photo picked on a new avatar page; the page once its put has arrived, else none.
    Editor *uploadFromAlbum(const QString &userName, const QByteArray &readBack)
    {
        // Two answers are queued for the same key: the first meets the put, the second the
        // read-back that follows a successful put.
        useServerStorage();
        queueTransfer(userName + QStringLiteral(".png"));
        queueTransfer(userName + QStringLiteral(".png"), readBack);
        signIn(QJsonObject{{QStringLiteral("userName"), userName}});
        Editor *page = openAvatarPage();
        pickFromAlbum(page);
        // Waits for the put itself, while its answer is still held, so the caller sees the state
        // before the upload ends; nullptr when no put arrived in three seconds.
        return QTest::qWaitFor([this] { return putCount() == 1; }, 3000) ? page : nullptr;
    }

    bool poppedBack() const
    {
        // Five seconds to return to `profile`, which holds only once the avatar page has popped.
        return QTest::qWaitFor([this] { return nav->topViewController() == profile.data(); }, 5000);
    }

    // The avatar data kept on the phone under AppKeys::kHeaderImage; empty when none is kept.
    static QByteArray kept() { return UserDefaults::standard().dataForKey(AppKeys::kHeaderImage); }

    QPointer<ViewController> profile;
};

// Runs the upload against the sample server's storage instead of queued answers, signed in as that
// server's sample user.
class AvatarWithSampleStorage : public AvatarPageTest
{
protected:
    void SetUp() override
    {
        // The sample server starts before the base SetUp; if it fails to start, the assertion ends
        // SetUp before any page is pushed.
        ASSERT_TRUE(sample.start());
        AvatarPageTest::SetUp();
        // Points the storage client at the sample server, so puts and reads reach its storage.
        FreshClient::pointWithStorageAt(QString::fromStdString(sample.apiBaseUrl()));
        const SampleApi::Json answer = sample.api().handle(
            "getUserLogin", {{"userName", "13800138000"}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
        // The sample API answers "0" in "success" for a signed-in user, and its "data" becomes
        // this test's user info.
        ASSERT_EQ(answer.value("success", ""), "0");
        GlobalData::sharedInstance()->setSelfInfo(
            UserInfoModel(QJsonDocument::fromJson(QByteArray::fromStdString(answer["data"].dump())).object()));
    }
    void TearDown() override
    {
        // The base teardown runs first, while the sample server still answers, and the server
        // stops last.
        AvatarPageTest::TearDown();
        sample.stop();
    }
    SampleServer sample;
};

} // namespace

TEST_F(AvatarPageTest, ThePageShowsTheKeptAvatarAndItsThreeButtons)
{
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    Editor *page = openAvatarPage();
    EXPECT_EQ(page->title(), QStringLiteral("修改头像"));
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(page->headerImageView()->geometry(), QRect(0, 0, 375, 375));
    // With nothing kept, the image view shows HeaderImage's default picture.
    EXPECT_EQ(page->headerImageView()->image().toImage(), HeaderImage::pixmap().toImage()) << "the default picture";
    const char *names[] = {"albumButton", "cameraButton", "cancelButton"};
    const char *titles[] = {"从相册内选取", "拍照", "取消"};
    const int tops[] = {401, 454, 507};
    for (int i = 0; i < 3; ++i) {
        auto *button = page->view()->findChild<QPushButton *>(QLatin1String(names[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(titles[i]));
        // Each button is 326 wide and 41 high, centred on a 375-wide screen at x = (375 - 326) / 2
        // = 24, with tops 53 apart.
        EXPECT_EQ(button->geometry(), QRect((375 - 326) / 2, tops[i], 326, 41));
    }
    screenshot(QStringLiteral("avatar-page"));
    tap(page->view()->findChild<QWidget *>(QStringLiteral("cancelButton")));
    EXPECT_TRUE(poppedBack());
}

TEST_F(AvatarWithSampleStorage, AnAlbumPhotoIsCroppedStoredSmallThenKeptAtFullQuality)
{
    Editor *page = openAvatarPage();
    pickFromAlbum(page);
    // The crop shows at once, before the upload has ended.
    EXPECT_EQ(page->headerImageView()->image().width(), page->headerImageView()->image().height());
    ASSERT_TRUE(poppedBack());
    EXPECT_TRUE(Toast::shownTexts().contains(QStringLiteral("上传成功")));

    // Polls the sample storage until the object "pmq_sample.png" in bucket "pmq-header" exists,
    // for up to five seconds.
    std::optional<std::string> stored;
    ASSERT_TRUE(QTest::qWaitFor(
        [this, &stored] {
            stored = sample.accountRoutes().storage().objectData("pmq-header", "pmq_sample.png");
            return stored.has_value();
        },
        5000));
    const QByteArray small = QByteArray::fromStdString(*stored);
    EXPECT_EQ(formatOf(small), QByteArray("jpeg")) << "stored as JPEG although the key says .png";
    const QImage smallImage = decoded(small);
    EXPECT_EQ(smallImage.width(), smallImage.height()) << "the square crop";

    // The read-back replaces the small data with the same picture at full quality.
    ASSERT_TRUE(QTest::qWaitFor([&small] { return !kept().isEmpty() && kept() != small; }, 5000));
    // The kept data changes twice: first to the small put data, then to the read-back re-encoded,
    // which the wait above only passes after.
    const QByteArray full = kept();
    EXPECT_EQ(formatOf(full), QByteArray("jpeg"));
    EXPECT_EQ(decoded(full).size(), smallImage.size());
    // Same picture size as the stored copy but more bytes, so the kept copy was encoded at a
    // higher setting than the put.
    EXPECT_GT(full.size(), small.size());
}

TEST_F(AvatarPageTest, TheSmallDataIsKeptBeforeTheFullOneOnTheGuiThread)
{
    // A 300 by 300 cut of the red photo, encoded with 10, is what the read-back returns, so its
    // size and bytes can be told apart from the upload's.
    const QByteArray serverCopy = AvatarUpload::jpegData(photo(Qt::red).copy(0, 0, 300, 300), 10);
    ASSERT_TRUE(uploadFromAlbum(QStringLiteral("13900139000"), serverCopy));
    const Transfer put = transfers(QStringLiteral("PUT")).first();
    EXPECT_EQ(put.bucketName, QStringLiteral("pmq-header"));
    EXPECT_EQ(put.objectKey, QStringLiteral("13900139000.png"));
    EXPECT_EQ(formatOf(put.data), QByteArray("jpeg"));
    // The put is still held here, so nothing may yet be kept.
    EXPECT_TRUE(kept().isEmpty()) << "nothing is kept before the upload has ended";

    // Ends the put; the page then keeps the put's own data and starts the read-back of the same
    // key.
    finishTransfer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return getCount() == 1; }, 3000));
    EXPECT_EQ(kept(), put.data);
    EXPECT_EQ(transfers(QStringLiteral("GET")).first().objectKey, QStringLiteral("13900139000.png"));
    ASSERT_TRUE(poppedBack());

    // Ends the read-back; the kept data becomes the returned copy decoded and encoded again with
    // 100.
    finishTransfer();
    ASSERT_TRUE(QTest::qWaitFor([&put] { return kept() != put.data; }, 3000));
    EXPECT_EQ(decoded(kept()).size(), QSize(300, 300));
    // Comparing with jpegData of the decoded server copy at 100 shows the kept bytes come from the
    // read-back, not from the local crop.
    EXPECT_EQ(kept(), AvatarUpload::jpegData(decoded(serverCopy), 100));
}

TEST_F(AvatarPageTest, AFailedUploadKeepsThePageAndTheOldAvatar)
{
    useServerStorage();
    queueRefusedTransfer(QStringLiteral("wang01.png"));
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    // An earlier avatar is kept first, so a failed put can be seen to leave it as it was.
    UserDefaults::standard().setObject(QByteArray("old"), AppKeys::kHeaderImage);
    Editor *page = openAvatarPage();
    pickFromAlbum(page);
    ASSERT_TRUE(QTest::qWaitFor([this] { return putCount() == 1; }, 3000));
    finishTransfer();
    ASSERT_TRUE(QTest::qWaitFor([] { return Toast::shownTexts().contains(QStringLiteral("上传失败")); }, 3000));
    // A short wait after the toast lets any late pop or write happen before the checks that they
    // did not.
    QTest::qWait(50);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(kept(), QByteArray("old"));
    EXPECT_EQ(getCount(), 0);
    // The picked crop stays shown although nothing was uploaded.
    EXPECT_EQ(page->headerImageView()->image().width(), page->headerImageView()->image().height()) << "the new picture stays shown";
}

// The read-back's completion used to write into the page after its pop.
TEST_F(AvatarPageTest, TheReadBackEndsWellAfterThePageHasGone)
{
    const QByteArray serverCopy = AvatarUpload::jpegData(photo(Qt::blue), 10);
    QPointer<Editor> page = uploadFromAlbum(QStringLiteral("wang01"), serverCopy);
    ASSERT_TRUE(page);
    finishTransfer();
    ASSERT_TRUE(poppedBack());
    // Waits until the popped page is actually destroyed before ending the read-back, so its
    // completion runs with no page left.
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return getCount() == 1; }, 3000));
    finishTransfer();
    // The read-back still keeps the full copy after the page has gone.
    EXPECT_TRUE(QTest::qWaitFor([&serverCopy] { return kept() == AvatarUpload::jpegData(decoded(serverCopy), 100); }, 3000));
}

// An upload or read-back that ended after the user changed wrote that picture for the next user.
TEST_F(AvatarPageTest, TransfersEndingAfterAChangeOfUserKeepNothingForTheNextUser)
{
    // Ends the put; the read-back is then on its way, still held.
    ASSERT_TRUE(uploadFromAlbum(QStringLiteral("wang01"), AvatarUpload::jpegData(photo(Qt::blue), 10)));
    finishTransfer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return getCount() == 1; }, 3000));

    // Signed out, and someone else signs in, before the read-back ends.
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    // Clears the kept data, so anything kept later can only come from the old user's read-back.
    UserDefaults::standard().removeObjectForKey(AppKeys::kHeaderImage);
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("li02")}, {QStringLiteral("sessionId"), QStringLiteral("SID-2")}});
    finishTransfer();
    // Nothing to wait for when nothing should happen, so a fixed pause gives the read-back's
    // completion time to run.
    QTest::qWait(100);
    EXPECT_TRUE(kept().isEmpty());
}

TEST_F(AvatarPageTest, AnUploadEndingAfterASignOutKeepsNothing)
{
    ASSERT_TRUE(uploadFromAlbum(QStringLiteral("wang01"), AvatarUpload::jpegData(photo(Qt::blue), 10)));
    // Signs out while the put is still held, so the put succeeds with no user signed in.
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    finishTransfer();
    QTest::qWait(100);
    EXPECT_TRUE(kept().isEmpty());
}

// An empty user name gave every such user the shared key ".png".
TEST_F(AvatarPageTest, WithoutAUserNameNothingIsUploaded)
{
    // No transfer is queued: with an empty user name the page must fail before any put.
    useServerStorage();
    signIn(QJsonObject{{QStringLiteral("userName"), QString()}});
    Editor *page = openAvatarPage();
    pickFromAlbum(page);
    ASSERT_TRUE(QTest::qWaitFor([] { return Toast::shownTexts().contains(QStringLiteral("上传失败")); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(putCount(), 0);
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(AvatarPageTest, CancellingThePickerChangesNothing)
{
    useServerStorage();
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    Editor *page = openAvatarPage();
    const QImage before = page->headerImageView()->image().toImage();
    tap(page->view()->findChild<QWidget *>(QStringLiteral("albumButton")));
    ASSERT_NE(presentedPicker(), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("imagePickerCancel")));
    // After cancelling, the picker is dismissed and the avatar page is the top again, with nothing
    // presented over it.
    ASSERT_TRUE(waitUntilTop(page));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(page->headerImageView()->image().toImage(), before);
    EXPECT_EQ(putCount(), 0);
    EXPECT_TRUE(kept().isEmpty());
}

// `status` and `hasCamera` set the camera access the page finds; `alert` is the alert title
// expected instead of the camera.
struct CameraCase
{
    const char *name;
    ImagePickerCameraAccess::Status status;
    bool hasCamera;
    const char *alert; // nullptr: the camera opens
};

class AvatarCameraTest : public AvatarPageTest, public ::testing::WithParamInterface<CameraCase>
{
};

TEST_P(AvatarCameraTest, TheCameraOpensOnlyWhenItMayAndCan)
{
    const CameraCase &c = GetParam();
    useServerStorage();
    queueTransfer(QStringLiteral("wang01.png"));
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    // Both settings take effect before the page opens and are read when the camera button is
    // tapped.
    ImagePickerCameraAccess::shared().setStatus(c.status);
    ImagePickerCameraAccess::shared().setCameraAvailable(c.hasCamera);
    Editor *page = openAvatarPage();
    tap(page->view()->findChild<QWidget *>(QStringLiteral("cameraButton")));
    if (c.alert) {
        Alert *alert = Alert::topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), QString::fromUtf8(c.alert));
        EXPECT_EQ(alert->message(), QString());
        EXPECT_EQ(alert->buttonTitles(), QStringList{QStringLiteral("知道了")});
        // Restricted and Denied show the same alert; only Denied is saved as a screenshot.
        if (c.status == ImagePickerCameraAccess::Status::Denied)
            screenshot(QStringLiteral("avatar-camera-denied"));
        EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("知道了")));
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        return;
    }
    ImagePicker *picker = presentedPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePicker::SourceType::Camera);
    // The shutter takes the queued 640 by 480 image.
    ImagePicker::setNextCameraImage(photo(QColor(120, 160, 90)));
    ASSERT_TRUE(driver->tap(QStringLiteral("cameraShutter")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return putCount() == 1; }, 3000));
    // The picker's editing crops the 640 by 480 shot to a square as tall as it, so the put's
    // picture is 480 by 480.
    EXPECT_EQ(decoded(transfers(QStringLiteral("PUT")).first().data).size(), QSize(480, 480));
}

// Five cases: two without access, one with access but no camera, and two where the camera opens,
// one of them when access has not been asked yet.
INSTANTIATE_TEST_SUITE_P(
    Access, AvatarCameraTest,
    ::testing::Values(CameraCase{"Restricted", ImagePickerCameraAccess::Status::Restricted, true, "您的设备无法拍照，请至设置中打开相机"},
                      CameraCase{"Denied", ImagePickerCameraAccess::Status::Denied, true, "您的设备无法拍照，请至设置中打开相机"},
                      CameraCase{"NoCamera", ImagePickerCameraAccess::Status::Authorized, false, "您的设备无法拍照，请检查设备"},
                      CameraCase{"NotAskedYet", ImagePickerCameraAccess::Status::NotDetermined, true, nullptr},
                      CameraCase{"Authorized", ImagePickerCameraAccess::Status::Authorized, true, nullptr}),
    [](const ::testing::TestParamInfo<CameraCase> &info) { return std::string(info.param.name); });
