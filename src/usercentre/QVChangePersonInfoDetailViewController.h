#pragma once

#include "core/BaseViewController.h"
#include "net/ChangeSelfNetApi.h"
#include "net/ScreenRequest.h"
#include "net/UploadFaceNetApi.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerDelegate.h"
#include "platform/PickerViewDataSource.h"
#include "platform/PickerViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class DatePicker;
class ImageView;
class PickerView;
class QLabel;
class QLineEdit;
class QPushButton;

// One field of the signed-in user's profile, edited and sent to the server (type 1 nickname,
// 2 birthday, 3 sex, 4 e-mail, 5 address, which sends nothing), or, with type 0, the avatar page:
// a picture from the album or the camera, cropped, stored in object storage and kept on the phone.
class QVChangePersonInfoDetailViewController : public BaseViewController,
                                               public PickerViewDataSource,
                                               public PickerViewDelegate,
                                               public ImagePickerDelegate
{
    Q_OBJECT
public:
    // The pages this screen can be.
    enum Type { AvatarType = 0, NickNameType = 1, BirthdayType = 2, SexType = 3, EmailType = 4, AddressType = 5 };

    // A page of type 0 until setType says otherwise.
    explicit QVChangePersonInfoDetailViewController(QObject *parent = nullptr);

    // Which page this is; set before the page is shown.
    void setType(int type);
    // Which page this is.
    [[nodiscard]] int type() const { return m_type; }

    // Builds the page of its type.
    void viewDidLoad() override;
    // Gives the field the keyboard the first time the page is shown.
    void viewDidAppear(bool animated) override;

    // The "保存" button: checks the field and sends it.
    void saveAction();
    // The length of a text in double-byte units: ASCII counts half, anything else one (rounded up).
    [[nodiscard]] static qint64 unicodeLengthOfString(const QString &text);
    // Whether a birthday reads as one whole number once its "-" are taken out.
    [[nodiscard]] static bool isBirthday(const QString &text);
    // Sends one profile change (path, argument name, value) with the spinner; pops after a correct answer.
    void changeSelfInfo(const QString &url, const QString &key, const QString &value);

    // Builds the avatar page.
    void createPortaitView();
    // "从相册内选取": the photo library, else the saved-photos album.
    void selectImage();
    // "拍照": the camera, unless access is refused or there is none.
    void takePhoto();
    // "取消": back to the profile.
    void cancelAction();
    // Presents the phone's picker of that source with cropping on.
    void getPhotoWithSourceType(ImagePicker::SourceType source);
    // Shows `image`, or with nothing the kept avatar (or the default picture).
    void refreshFace(const std::optional<QImage> &image);
    // The older upload through the server ("postPortrait"); nothing calls it.
    void uoloadIconNet(const QImage &image);

    // The picked picture: shown, stored in object storage, kept on the phone, read back.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker, const QVariantMap &info) override;
    // The picker was cancelled: it goes, nothing changes.
    void imagePickerControllerDidCancel(ImagePicker *picker) override;

    // The sex picker: one wheel.
    int numberOfComponentsInPickerView(PickerView *pickerView) override;
    // The sex picker: "男" and "女".
    int pickerViewNumberOfRowsInComponent(PickerView *pickerView, int component) override;
    // The sex picker's row titles.
    QString pickerViewTitleForRow(PickerView *pickerView, int row, int component) override;
    // The sex picker's rows are 60 points high.
    double pickerViewRowHeightForComponent(PickerView *pickerView, int component) override;
    // The sex picker's wheel is 100 points wide.
    double pickerViewWidthForComponent(PickerView *pickerView, int component) override;
    // A chosen row writes its title into the field.
    void pickerViewDidSelectRow(PickerView *pickerView, int row, int component) override;

    // Writes a date the birthday picker chose into the field ("yyyy-MM-dd").
    void dateChanged(const QDate &date);

    // The one input field (types 1 to 5).
    QLineEdit *textField() const;
    // The sex picker (type 3).
    PickerView *genderPicker() const;
    // The birthday picker (type 2).
    DatePicker *datePicker() const;
    // The bar's "保存" button (types 1 to 5).
    QPushButton *saveButton() const;
    // The square picture of the avatar page.
    ImageView *headerImageView() const;
    // The save request in flight, or the last one.
    ChangeSelfNetApi *changeSelfNetApi() const;
    // The older upload in flight, or the last one.
    UploadFaceNetApi *uploadFaceNetApi() const;
    // The rows of the sex picker.
    const QStringList &genderArray() const { return m_genderArray; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFieldView();
    QLabel *leftView(const QString &text);
    void createDatePicker(const QRect &frame);
    void popOnce();

    int m_type = AvatarType;
    QStringList m_genderArray{QStringLiteral("男"), QStringLiteral("女")};
    QPointer<QLineEdit> m_textField;
    QPointer<PickerView> m_genderPicker;
    QPointer<DatePicker> m_datePicker;
    QPointer<QPushButton> m_saveButton;
    QPointer<ImageView> m_headerImageView;
    ScreenRequest<ChangeSelfNetApi> m_changeSelfNetApi;
    ScreenRequest<UploadFaceNetApi> m_uploadFaceNetApi;
    bool m_leaving = false;
    bool m_appeared = false;
};
