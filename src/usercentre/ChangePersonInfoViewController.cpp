/*
 * The profile page's controller, which puts a QVChangePersonInfoView on its view, makes itself
 * that view's delegate, and reloads the view's rows whenever the user data may have changed. Each
 * time the page appears it reloads the rows and starts a refresh through the UserInfoRefresher;
 * the refresher's refreshed signal reloads the rows again. pushWithType maps a row's type to the
 * page it opens. The avatar path runs from the sheet in changeIcon to the picker and then to the
 * JPEG encoding. The two upload methods reload the rows when they finish. Every callback reaches
 * the view only through the QPointer, because the view is made only in viewDidLoad.
 */
#include "usercentre/ChangePersonInfoViewController.h"

#include "usercentre/AvatarUpload.h"
#include "usercentre/ImageCacheEntry.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"
#include "usercentre/QVChangePersonInfoView.h"

#include "account/ChangePswdViewController.h"
#include "account/QVConfirmPhoneViewController.h"
#include "core/AppKeys.h"
#include "core/DictionaryAdditional.h"
#include "core/QVH5ViewController.h"
#include "model/GlobalData.h"
#include "common/UserInfoRefresher.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/ImageCache.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

#include <QUrl>

ChangePersonInfoViewController::ChangePersonInfoViewController(QObject *parent)
    : BaseViewController(parent)
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    // The connection is tied to this controller, so it ends with it; the null check covers a
    // refresh that answers before viewDidLoad has made the view.
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, [this] {
        if (m_changePersonInfoView)
            m_changePersonInfoView->refreshView();
    });
}

void ChangePersonInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("用户信息"));
    // The controller's view is the parent and owner, and the rows take the full screen bounds.
    m_changePersonInfoView = new QVChangePersonInfoView(Screen::bounds(), view());
    m_changePersonInfoView->setDelegate(this);
    // The page goes at once; the logout request goes on without it.
    connect(m_changePersonInfoView, &QVChangePersonInfoView::loggedOut, this, [this] {
        // Pops only when this page is on top, so a logout that arrives while another page is
        // pushed above it never pops that other page instead.
        NavigationController *nav = navigationController();
        if (nav && nav->topViewController() == this)
            nav->popViewController(true);
    });
    // Nothing posts it today; the rows follow it should the kept avatar change under them.
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kHeaderImageNotification, [this](const Notification &) {
        if (m_changePersonInfoView)
            m_changePersonInfoView->refreshView();
    });
}

void ChangePersonInfoViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The rows show what the editors saved at once; the refresh brings the server's copy.
    if (m_changePersonInfoView)
        m_changePersonInfoView->refreshView();
    // Runs on every appearance, so coming back from an editor fetches the server's copy again.
    userInfoNet();
}

void ChangePersonInfoViewController::userInfoNet()
{
    m_userInfoRefresher->refresh();
}

void ChangePersonInfoViewController::pushWithType(int type)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Stays null only on the default path, which returns first, so a null page is never pushed.
    ViewController *page = nullptr;
    switch (type) {
    // Types 0 to 4 share one detail page that is told its field by the type: type 2 opens a detail
    // page with setType(2). Types 5 to 7 each open their own page, and any other type pushes
    // nothing.
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        auto *detail = new QVChangePersonInfoDetailViewController;
        detail->setType(type);
        page = detail;
        break;
    }
    case 5:
        page = new QVH5ViewController(3);
        break;
    case 6:
        page = new ChangePswdViewController;
        break;
    case 7:
        page = new QVConfirmPhoneViewController;
        break;
    default:
        return;
    }
    nav->pushViewController(page, true);
}

QVChangePersonInfoView *ChangePersonInfoViewController::changePersonInfoView() const
{
    return m_changePersonInfoView;
}

UserInfoNetApi *ChangePersonInfoViewController::userInfoNetApi() const
{
    return m_userInfoRefresher->userInfoNetApi();
}

UploadFaceNetApi *ChangePersonInfoViewController::uploadFaceNetApi() const
{
    return m_uploadFaceNetApi.get();
}

void ChangePersonInfoViewController::changeIcon()
{
    ActionSheet *sheet = ActionSheet::show(QString(), {QStringLiteral("拍照"), QStringLiteral("从手机相册选取")}, QStringLiteral("取消"));
    // When no sheet comes back, nothing is connected and no choice can follow.
    if (!sheet)
        return;
    // Index 0 is the camera and 1 is the album; any other index, such as the cancel button, does
    // nothing.
    connect(sheet, &ModalChoice::buttonTapped, this, [this](int index) {
        if (index == 0) {
            // Without a camera the user gets an alert and no picker is presented.
            if (!ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera)) {
                Alert::show(QStringLiteral("您的设备无法拍照，请检查设备"), QString(), {QStringLiteral("知道了")});
                return;
            }
            getPhotoWithSourceType(ImagePicker::SourceType::Camera);
        } else if (index == 1) {
            // Falls back to the saved-photos album when the photo library is not available.
            getPhotoWithSourceType(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::PhotoLibrary)
                                       ? ImagePicker::SourceType::PhotoLibrary
                                       : ImagePicker::SourceType::SavedPhotosAlbum);
        }
    });
}

void ChangePersonInfoViewController::getPhotoWithSourceType(ImagePicker::SourceType source)
{
    auto *picker = new ImagePicker;
    picker->setSourceType(source);
    picker->setDelegate(this);
    // This controller is the picker's delegate, and both delegate methods below dismiss the
    // picker.
    presentViewController(picker, true);
}

void ChangePersonInfoViewController::imagePickerControllerDidCancel(ImagePicker *picker)
{
    picker->dismissViewController(true);
}

void ChangePersonInfoViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info)
{
    // The picker is dismissed before the encoding, so it closes even when the picture turns out to
    // be unusable.
    picker->dismissViewController(true);
    const QByteArray data = iconData(info.value(ImagePicker::kOriginalImage).value<QImage>());
    if (data.isEmpty()) {
        Hud::showText(QStringLiteral("图片错误"));
        return;
    }
    // The key is built as the live page builds it; this copy sends nothing.
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // With no signed-in user, the key is built from an empty name.
    const QString fileName = AvatarUpload::objectKey(user ? user->userName() : QString());
    Q_UNUSED(fileName);
}

QByteArray ChangePersonInfoViewController::iconData(const QImage &image)
{
    // The threshold is inclusive: a full-quality encoding of 1,500,000 bytes is redone at quality
    // 20, while one of 900,000 bytes is kept.
    QByteArray data = AvatarUpload::jpegData(image, 100);
    // One smaller encoding is all there is: encoding the same picture again at the same
    // quality gives the same size, so it is not repeated.
    if (data.size() >= kLargeIconBytes)
        data = AvatarUpload::jpegData(image, 20);
    return data;
}

QStringList ChangePersonInfoViewController::imageServiceUrls(const QString &fileName)
{
    // A blank or missing host gives no addresses, so a successful upload then removes nothing from
    // the URL cache.
    QString host = AppSettings::shared().value(kImageHostSetting).trimmed();
    if (host.isEmpty())
        return {};
    // Adds the separator, so a host "h" and a key "k" join as "h/k" before the size suffix.
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return {host + fileName + QStringLiteral("@100h_100w_1o"), host + fileName + QStringLiteral("@800h_800w_1o")};
}

void ChangePersonInfoViewController::uploadObjectAsyncWithData(const QByteArray &data, const QString &fileName)
{
    // The cached copies go even after the page has: only the rows' reload needs it.
    QPointer<QVChangePersonInfoView> rows(m_changePersonInfoView);
    AvatarUpload::send(data, fileName, [rows, fileName](bool isSuccess) {
        if (!isSuccess) {
            // On failure the caches are left as they were.
            Hud::showText(QStringLiteral("头像上传失败"));
            return;
        }
        // Both cached sizes are dropped, and then the entry cache is cleared, so the next load
        // fetches the new avatar.
        for (const QString &url : imageServiceUrls(fileName))
            ImageCache::shared().removeImageForUrl(QUrl(url));
        ImageCacheEntry::clear();
        Hud::showText(QStringLiteral("头像上传成功"));
        if (rows)
            rows->refreshView();
    });
}

void ChangePersonInfoViewController::uoloadIconNet(const QImage &image)
{
    // The ScreenRequest holds the request; it shows loading and handles session expiry through the
    // roles.
    m_uploadFaceNetApi.start(this, new UploadFaceNetApi(image), BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                             [this](UploadFaceNetApi *upload) {
                                 // The image URL is stored only on a correct result, but the rows
                                 // reload either way.
                                 if (upload->isCorrectResult())
                                     upload->saveImageURL();
                                 if (m_changePersonInfoView)
                                     m_changePersonInfoView->refreshView();
                             },
                             [this](UploadFaceNetApi *) {
                                 // The failure path reloads too, so the rows always show the
                                 // stored state after an attempt.
                                 if (m_changePersonInfoView)
                                     m_changePersonInfoView->refreshView();
                             });
}
