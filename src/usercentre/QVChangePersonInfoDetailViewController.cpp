/*
 * Builds one of two pages, chosen once in viewDidLoad from the type, so setType has to come first.
 * A field page holds one line edit. saveAction checks the field's text for the page's type and
 * passes it to changeSelfInfo, and a correct answer stores the user and calls popOnce. The
 * birthday and sex pages make the field read-only and fill it from their pickers. The avatar page
 * shows the picked, cropped picture at once, hands it to AvatarUpload, and pops on success.
 * m_leaving is set only by popOnce, and once set it stops further saves and further pops.
 */
#include "usercentre/QVChangePersonInfoDetailViewController.h"

#include "core/AppKeys.h"
#include "usercentre/AvatarUpload.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "model/HeaderImage.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/BarButtonItem.h"
#include "platform/DatePicker.h"
#include "platform/Hud.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PickerView.h"
#include "platform/Screen.h"
#include "platform/Toast.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

namespace {

// How far a field's text without a caption stands in from its left edge.
constexpr int kFieldInset = 10;

// The field text for each sex. The server's "0" is shown as kWoman and any other value as kMan,
// and saveAction maps them back to "0" and "1".
const QString kWoman = QStringLiteral("女");
const QString kMan = QStringLiteral("男");

// Scales a length laid out for a 375-wide screen to the current width. On a 414-wide screen, 326
// becomes 359.9, which the callers round to 360.
double scaled(double designPoints)
{
    return designPoints * Screen::width() / 375.0;
}

} // namespace

QVChangePersonInfoDetailViewController::QVChangePersonInfoDetailViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void QVChangePersonInfoDetailViewController::setType(int type)
{
    // viewDidLoad reads this to choose the layout, and saveAction reads it on every tap to choose
    // the check and the request.
    m_type = type;
}

void QVChangePersonInfoDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // In every mode, also where the field takes no touches: its pickers write into it.
    if (!m_appeared && m_textField)
        m_textField->setFocus();
    // Set after the first appearance, so later appearances do not take focus again, for example on
    // return from the image picker.
    m_appeared = true;
}

void QVChangePersonInfoDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Nothing posts it today; the page follows it should the kept avatar change under it.
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kHeaderImageNotification, [this](const Notification &) {
        if (m_type == AvatarType)
            refreshFace(std::nullopt);
    });
    // Only type 0 gets the avatar page; every other value builds a field page.
    if (m_type == AvatarType)
        createPortaitView();
    else
        createFieldView();
}

QLabel *QVChangePersonInfoDetailViewController::leftView(const QString &text)
{
    // The caption is a child of the field, 90 wide and as tall as the field, so the field's
    // geometry must be set before this is called. The 90 text margin replaces the kFieldInset
    // margin, so the text starts after the caption.
    auto *label = new Label(text, m_textField);
    label->setObjectName(QStringLiteral("fieldLeftView"));
    label->setFont(Theme::systemFont(15));
    Theme::styleClearText(label, Theme::fieldLabel());
    label->setGeometry(0, 0, 90, m_textField->height());
    m_textField->setTextMargins(90, 0, 0, 0);
    return label;
}

void QVChangePersonInfoDetailViewController::createFieldView()
{
    QWidget *root = view();
    root->setAutoFillBackground(true);
    Theme::styleFill(root, Theme::sectionBackground());
    const int width = Screen::width();
    const int height = Screen::height();
    // With no signed-in user, every field starts empty, except the sex field, which shows kMan.
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();

    auto *field = new QLineEdit(root);
    m_textField = field;
    field->setObjectName(QStringLiteral("textField"));
    field->setGeometry(0, 20, width, 49);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text keeps off the box's rounded edge, as the captions of the other fields do.
    field->setTextMargins(kFieldInset, 0, 0, 0);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 5px; color: %2; }")
                             .arg(Theme::css(Theme::border()), Theme::css(Theme::textDark())));
    // Lets presses on the page's background reach eventFilter.
    root->installEventFilter(this);

    switch (m_type) {
    case NickNameType:
        setTitle(QStringLiteral("昵称"));
        field->setText(user ? user->nickName() : QString());
        field->setFont(Theme::systemFont(14));
        // Matches the limit saveAction enforces: at most 8 double-byte units.
        field->setPlaceholderText(QStringLiteral("  4-16个字符，汉字为2个字符"));
        field->setClearButtonEnabled(true);
        break;
    case BirthdayType: {
        setTitle(QStringLiteral("选择出生日期"));
        field->setText(user ? user->birthday() : QString());
        leftView(QStringLiteral("    出生日期"));
        // The date comes from the picker only.
        field->setReadOnly(true);
        // Taps go to the page beneath instead of the field.
        field->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Both pickers sit 280 above the screen's bottom edge: this one is 200 high, the sex
        // picker 216.
        createDatePicker(QRect(0, height - 280, width, 200));
        break;
    }
    case SexType: {
        setTitle(QStringLiteral("性别"));
        // Only an exact "0" shows kWoman. A missing user or any other value shows kMan.
        field->setText(user && user->sex() == QLatin1String("0") ? kWoman : kMan);
        leftView(QStringLiteral("    性别"));
        field->setReadOnly(true);
        field->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *picker = new PickerView(root);
        m_genderPicker = picker;
        picker->setObjectName(QStringLiteral("genderPicker"));
        picker->setGeometry(0, height - 280, width, 216);
        picker->setBackgroundColor(Qt::white);
        // The rows come from m_genderArray, and pickerViewDidSelectRow writes the chosen row into
        // the field.
        picker->setDataSource(this);
        picker->setDelegate(this);
        // Starts the wheel on row 0 ("男") without animation, whatever the field shows.
        picker->selectRow(0, 0, false);
        break;
    }
    case EmailType:
        setTitle(QStringLiteral("邮箱"));
        field->setText(user ? user->email() : QString());
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        field->setClearButtonEnabled(true);
        field->setPlaceholderText(QStringLiteral("请输入邮箱地址"));
        break;
    // AddressType and any type not listed get the address page, with an empty field.
    case AddressType:
    default:
        setTitle(QStringLiteral("地址"));
        field->setClearButtonEnabled(true);
        field->setPlaceholderText(QStringLiteral("请输入地址"));
        break;
    }

    // Only field pages get a save button; the avatar page has none.
    auto *save = new QPushButton(QStringLiteral("保存"));
    m_saveButton = save;
    save->setObjectName(QStringLiteral("saveButton"));
    save->setFixedSize(60, 40);
    save->setFlat(true);
    Theme::styleFlatButton(save, Qt::white);
    connect(save, &QPushButton::clicked, this, &QVChangePersonInfoDetailViewController::saveAction);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

bool QVChangePersonInfoDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A touch on the page outside the field puts the keyboard away.
    if (watched == view() && event->type() == QEvent::MouseButtonPress && m_textField)
        m_textField->clearFocus();
    // The press is not consumed; it still reaches the page.
    return BaseViewController::eventFilter(watched, event);
}

qint64 QVChangePersonInfoDetailViewController::unicodeLengthOfString(const QString &text)
{
    // Each UTF-16 unit below 0x80 adds 1 and every other unit adds 2. The halved sum is rounded
    // up: "ab中" gives 1+1+2 = 4, which returns 2, and "abc" gives 3, which returns 1+1 = 2. A
    // character outside the basic plane is two units and counts 4.
    qint64 sum = 0;
    for (const QChar unit : text)
        sum += unit.unicode() < 0x80 ? 1 : 2;
    return sum / 2 + (sum & 1);
}

bool QVChangePersonInfoDetailViewController::isBirthday(const QString &text)
{
    // "1990-01-01" becomes "19900101" and passes. "1990/01/01" fails. Surrounding spaces and one
    // leading sign are accepted.
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    return wholeNumber.match(digits).hasMatch();
}

void QVChangePersonInfoDetailViewController::saveAction()
{
    // A page that saved already is on its way back; another tap sends nothing more.
    if (m_leaving || !m_textField)
        return;
    const QString text = m_textField->text();
    switch (m_type) {
    case NickNameType:
        if (!isNonEmptyValue(text)) {
            Hud::showError(QStringLiteral("请输入正确的昵称"));
            return;
        }
        // More than 8 units fails. Sixteen ASCII characters give 8 and pass, while seventeen give
        // 9 and fail. Eight Chinese characters give 8 and pass.
        if (unicodeLengthOfString(text) > 8) {
            Hud::showError(QStringLiteral("长度不能大于16个字符,中文为2个字符"));
            return;
        }
        changeSelfInfo(QStringLiteral("postChangeNickName"), QStringLiteral("nickName"), text);
        break;
    case BirthdayType:
        if (!isBirthday(text)) {
            Hud::showError(QStringLiteral("生日格式不正确"));
            return;
        }
        changeSelfInfo(QStringLiteral("postChangeBirthday"), QStringLiteral("birthday"), text);
        break;
    case SexType:
        if (text != kMan && text != kWoman) {
            Hud::showError(QStringLiteral("性别格式不正确"));
            return;
        }
        // The server receives "0" for kWoman and "1" for kMan, the same mapping the field was
        // filled from.
        changeSelfInfo(QStringLiteral("postChangeSex"), QStringLiteral("sex"), text == kWoman ? QStringLiteral("0") : QStringLiteral("1"));
        break;
    case EmailType:
        if (!ControlUtil::validateEmail(text)) {
            Hud::showError(QStringLiteral("请输入正确的邮箱格式"));
            return;
        }
        changeSelfInfo(QStringLiteral("postChangeEmail"), QStringLiteral("email"), text);
        break;
    default:
        // The address is read and kept nowhere: the profile's address row opens a web page.
        break;
    }
}

void QVChangePersonInfoDetailViewController::changeSelfInfo(const QString &url, const QString &key, const QString &value)
{
    // One save at a time: a new tap replaces the save still running.
    m_changeSelfNetApi.start(this, new ChangeSelfNetApi(url, key, value), BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                             [this](ChangeSelfNetApi *request) {
                                 if (!request->isCorrectResult())
                                     return;
                                 // The change is stored before the page leaves.
                                 request->saveSelfInfo();
                                 popOnce();
                             });
}

void QVChangePersonInfoDetailViewController::popOnce()
{
    // Only this page goes back, once, never the page below it.
    if (m_leaving)
        return;
    NavigationController *nav = navigationController();
    // Without a navigation controller, or with another page on top, nothing happens and m_leaving
    // stays false, so a later success can still pop.
    if (!nav || nav->topViewController() != this)
        return;
    m_leaving = true;
    nav->popViewController(true);
}

void QVChangePersonInfoDetailViewController::dateChanged(const QDate &date)
{
    // Invalid dates are ignored, and valid ones are written in the same format that
    // createDatePicker parses.
    if (m_textField && date.isValid())
        m_textField->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

void QVChangePersonInfoDetailViewController::createDatePicker(const QRect &frame)
{
    auto *picker = new DatePicker(view());
    m_datePicker = picker;
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setGeometry(frame);
    picker->setAutoFillBackground(true);
    Theme::styleFill(picker, Qt::white);
    // A birthday lies in the past; the wheels start on the one kept, if it reads as a date.
    picker->setMaximumDate(QDate::currentDate());
    // A kept "1988-05-20" starts the wheels there. An empty field, or one that does not parse as
    // yyyy-MM-dd (such as "19880520"), starts them at 1990-01-01.
    const QDate kept = m_textField ? QDate::fromString(m_textField->text(), QStringLiteral("yyyy-MM-dd")) : QDate();
    picker->setDate(kept.isValid() ? kept : QDate(1990, 1, 1));
    // The connection comes after setDate, so setting the start date cannot write into the field.
    connect(picker, &DatePicker::dateChanged, this, &QVChangePersonInfoDetailViewController::dateChanged);
}

int QVChangePersonInfoDetailViewController::numberOfComponentsInPickerView(PickerView *)
{
    return 1;
}

int QVChangePersonInfoDetailViewController::pickerViewNumberOfRowsInComponent(PickerView *, int)
{
    // Two rows: "男" and "女".
    return int(m_genderArray.size());
}

QString QVChangePersonInfoDetailViewController::pickerViewTitleForRow(PickerView *, int row, int)
{
    // QStringList::value gives an empty title for a row out of range.
    return m_genderArray.value(row);
}

double QVChangePersonInfoDetailViewController::pickerViewRowHeightForComponent(PickerView *, int)
{
    return 60.0;
}

double QVChangePersonInfoDetailViewController::pickerViewWidthForComponent(PickerView *, int)
{
    return 100.0;
}

void QVChangePersonInfoDetailViewController::pickerViewDidSelectRow(PickerView *, int row, int)
{
    // Rows out of range leave the field unchanged.
    if (m_textField && row >= 0 && row < m_genderArray.size())
        m_textField->setText(m_genderArray.at(row));
}

void QVChangePersonInfoDetailViewController::createPortaitView()
{
    setNeedNav(false);
    setTitle(QStringLiteral("修改头像"));
    QWidget *root = view();
    const int width = Screen::width();

    auto *header = new ImageView(root);
    m_headerImageView = header;
    header->setObjectName(QStringLiteral("headerImageView"));
    // A square as wide as the screen; the picture is scaled to fill it and may be cropped.
    header->setGeometry(0, 0, width, width);
    header->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    refreshFace(std::nullopt);

    struct Button
    {
        double top;
        const char16_t *title;
        const char *name;
        void (QVChangePersonInfoDetailViewController::*action)();
    };
    // The tops are given for a 375-wide screen. They are 53 apart and each button is 41 high,
    // which leaves a 12 gap; scaled and rounded together, 401 becomes 443 on a 414-wide screen.
    const Button buttons[] = {
        {401, u"从相册内选取", "albumButton", &QVChangePersonInfoDetailViewController::selectImage},
        {454, u"拍照", "cameraButton", &QVChangePersonInfoDetailViewController::takePhoto},
        {507, u"取消", "cancelButton", &QVChangePersonInfoDetailViewController::cancelAction},
    };
    const int buttonWidth = int(std::lround(scaled(326)));
    const int buttonHeight = int(std::lround(scaled(41)));
    const QString grey = Theme::css(Theme::outlineGrey());
    for (const Button &spec : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(spec.title), root);
        button->setObjectName(QLatin1String(spec.name));
        // Each button is centred horizontally; the width and height are rounded once and shared by
        // all three buttons.
        button->setGeometry((width - buttonWidth) / 2, int(std::lround(scaled(spec.top))), buttonWidth, buttonHeight);
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 0.5px solid %1; }"
                                             "QPushButton:pressed { background: %2; }")
                                  .arg(grey, Theme::css(Theme::chosenBackground())));
        connect(button, &QPushButton::clicked, this, spec.action);
    }
}

void QVChangePersonInfoDetailViewController::refreshFace(const std::optional<QImage> &image)
{
    // Field pages have no picture, so this does nothing there.
    if (!m_headerImageView)
        return;
    // An explicit image wins. Otherwise the picture comes from HeaderImage::pixmap().
    if (image)
        m_headerImageView->setImage(QPixmap::fromImage(*image));
    else
        m_headerImageView->setImage(HeaderImage::pixmap());
}

void QVChangePersonInfoDetailViewController::selectImage()
{
    if (ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::PhotoLibrary))
        getPhotoWithSourceType(ImagePicker::SourceType::PhotoLibrary);
    else
        getPhotoWithSourceType(ImagePicker::SourceType::SavedPhotosAlbum);
}

void QVChangePersonInfoDetailViewController::takePhoto()
{
    const ImagePickerCameraAccess::Status status = ImagePickerCameraAccess::shared().status();
    // Refused access is checked before camera availability, so a device with no camera and refused
    // access gets the first message.
    if (status == ImagePickerCameraAccess::Status::Restricted || status == ImagePickerCameraAccess::Status::Denied) {
        Alert::show(QStringLiteral("您的设备无法拍照，请至设置中打开相机"), QString(), {QStringLiteral("知道了")});
        return;
    }
    if (!ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera)) {
        Alert::show(QStringLiteral("您的设备无法拍照，请检查设备"), QString(), {QStringLiteral("知道了")});
        return;
    }
    getPhotoWithSourceType(ImagePicker::SourceType::Camera);
}

void QVChangePersonInfoDetailViewController::cancelAction()
{
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void QVChangePersonInfoDetailViewController::getPhotoWithSourceType(ImagePicker::SourceType source)
{
    auto *picker = new ImagePicker;
    picker->setSourceType(source);
    picker->setDelegate(this);
    // Editing is on, so the finish callback reads the cropped image.
    picker->setAllowsEditing(true);
    presentViewController(picker, true);
}

void QVChangePersonInfoDetailViewController::imagePickerControllerDidCancel(ImagePicker *picker)
{
    picker->dismissViewController(true);
    // Both picker callbacks set the light status bar style after dismissing the picker.
    Application::shared().setStatusBarStyle(Application::StatusBarStyle::LightContent);
}

void QVChangePersonInfoDetailViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *picker,
                                                                                                const QVariantMap &info)
{
    picker->dismissViewController(true);
    Application::shared().setStatusBarStyle(Application::StatusBarStyle::LightContent);
    // Only the cropped image is used. When the info map holds none, the picker closes and nothing
    // else happens.
    const QImage edited = info.value(ImagePicker::kEditedImage).value<QImage>();
    if (edited.isNull())
        return;
    // The new picture is shown before the upload, and it stays if the upload cannot start.
    refreshFace(edited);
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    const QString userName = user ? user->userName() : QString();
    // The upload's calls back to this page stop with it.
    const bool started = AvatarUpload::start(
        edited, userName, this,
        [this](bool isSuccess) {
            Hud::hide();
            if (!isSuccess) {
                Toast::showInCenter(QStringLiteral("上传失败"));
                return;
            }
            Toast::showInCenter(QStringLiteral("上传成功"));
            popOnce();
        },
        [this](const QImage &image) { refreshFace(image); });
    if (!started)
        Toast::showInCenter(QStringLiteral("上传失败"));
}

void QVChangePersonInfoDetailViewController::uoloadIconNet(const QImage &image)
{
    // Both the success and the failure callbacks show the kept avatar again. On a correct answer
    // the URL is saved first, so the picture shown is the new one, and popOnce runs before that
    // refresh.
    m_uploadFaceNetApi.start(this, new UploadFaceNetApi(image), BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
                             [this](UploadFaceNetApi *upload) {
                                 if (upload->isCorrectResult()) {
                                     upload->saveImageURL();
                                     popOnce();
                                 }
                                 refreshFace(std::nullopt);
                             },
                             [this](UploadFaceNetApi *) { refreshFace(std::nullopt); });
}

QLineEdit *QVChangePersonInfoDetailViewController::textField() const
{
    return m_textField;
}

PickerView *QVChangePersonInfoDetailViewController::genderPicker() const
{
    return m_genderPicker;
}

DatePicker *QVChangePersonInfoDetailViewController::datePicker() const
{
    return m_datePicker;
}

QPushButton *QVChangePersonInfoDetailViewController::saveButton() const
{
    return m_saveButton;
}

ImageView *QVChangePersonInfoDetailViewController::headerImageView() const
{
    return m_headerImageView;
}

ChangeSelfNetApi *QVChangePersonInfoDetailViewController::changeSelfNetApi() const
{
    // Null until the first save has started.
    return m_changeSelfNetApi.get();
}

UploadFaceNetApi *QVChangePersonInfoDetailViewController::uploadFaceNetApi() const
{
    // Null until uoloadIconNet has run.
    return m_uploadFaceNetApi.get();
}
