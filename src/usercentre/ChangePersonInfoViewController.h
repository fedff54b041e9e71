#pragma once

#include "core/BaseViewController.h"
#include "net/ScreenRequest.h"
#include "net/UploadFaceNetApi.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerDelegate.h"
#include "usercentre/pushToDetail.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

class QVChangePersonInfoView;
class UserInfoNetApi;
class UserInfoRefresher;

// The profile page "用户信息": the signed-in user's data row by row, refreshed each time it is
// shown; each row opens its editor or page, and the last row logs the user out.
class ChangePersonInfoViewController : public BaseViewController, public pushToDetail, public ImagePickerDelegate
{
    Q_OBJECT
public:
    // The setting naming the image service that serves the stored avatars in several sizes.
    static inline const QString kImageHostSetting = QStringLiteral("oss_image_host");
    // The JPEG size from which the older avatar copy encodes the picture smaller.
    static constexpr qint64 kLargeIconBytes = 1020665;

    // The page; its view is made when it is first shown.
    explicit ChangePersonInfoViewController(QObject *parent = nullptr);

    // Titles the page and lays its view over the screen.
    void viewDidLoad() override;
    // Refreshes the user each time the page is about to be shown.
    void viewWillAppear(bool animated) override;

    // Starts the refresh of the signed-in user; the rows reload after a correct answer.
    void userInfoNet();
    // Opens the page of row `type`.
    void pushWithType(int type) override;

    // The page's view.
    QVChangePersonInfoView *changePersonInfoView() const;
    // The latest refresh request, while it exists.
    UserInfoNetApi *userInfoNetApi() const;
    // The older upload request, while it exists.
    UploadFaceNetApi *uploadFaceNetApi() const;

    // Older avatar code that nothing calls: "拍照" or "从手机相册选取" in a sheet.
    void changeIcon();
    // Older avatar code: presents the picker of `source` (no cropping).
    void getPhotoWithSourceType(ImagePicker::SourceType source);
    // Older avatar code: the unedited picture as JPEG, smaller when large; nothing is uploaded.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info) override;
    // Older avatar code: the picker goes.
    void imagePickerControllerDidCancel(ImagePicker *picker) override;
    // Older avatar code: `image` as JPEG at full quality, or at 0.2 when that is 1,020,665 bytes or more.
    [[nodiscard]] static QByteArray iconData(const QImage &image);
    // Older avatar code: the image-service addresses of an avatar key in its two cached sizes.
    [[nodiscard]] static QStringList imageServiceUrls(const QString &fileName);
    // Older avatar code: stores `data` under `fileName`; on success the cached copies go and the rows reload.
    void uploadObjectAsyncWithData(const QByteArray &data, const QString &fileName);
    // Older avatar code: the upload through the server ("postPortrait"); the rows reload after it.
    void uoloadIconNet(const QImage &image);

private:
    QPointer<QVChangePersonInfoView> m_changePersonInfoView;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
    ScreenRequest<UploadFaceNetApi> m_uploadFaceNetApi;
};
