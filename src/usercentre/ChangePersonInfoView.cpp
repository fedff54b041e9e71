/*
 * Builds the profile edit form: four rows for nickname, gender, birthday and email on a scroll
 * view, then a save button. Each row's line edit is covered by a flat button whose click opens
 * that field's editor. Name and email use a text alert; gender and birthday use an action sheet
 * holding a picker. Editors write only into the line edits. saveUserInfo then validates name and
 * email and collects all four into m_gathered. Rows are prefilled from GlobalData's selfInfo, and
 * the pickers are made once and reused.
 */
#include "usercentre/ChangePersonInfoView.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/DatePicker.h"
#include "platform/Hud.h"
#include "platform/PickerView.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cmath>

const QString ChangePersonInfoView::kSheetTitle = QStringLiteral("\n\n\n\n\n\n\n\n\n\n");
// Birthdays are read and written in this one format, so a stored date that does not match it is
// not preset in the date picker.
const QString ChangePersonInfoView::kDateFormat = QStringLiteral("yyyy-MM-dd");

ChangePersonInfoView::ChangePersonInfoView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("changePersonInfoView"));
    const int W = Screen::width();
    // Row height scales with the screen at 85 / 750 of its width, so W = 375 gives 42.5, which
    // lround turns into C = 43.
    m_cellHeight1 = W * 85.0 / 750.0;
    const int C = int(std::lround(m_cellHeight1));
    auto *scroll = new ScrollView(this);
    m_scrollView = scroll;
    scroll->setGeometry(rect());
    scroll->setAlwaysBounceVertical(true);
    scroll->setContentSize(QSizeF(frame.size()));
    m_contentView = scroll->contentView();

    (void)ControlUtil::lineWithFrame(QRect(0, 0, W, 6), m_contentView);
    // A 6-high strip tops the form. Each row then takes C plus a 1-pixel separator, so with C = 43
    // the rows start at 6, 50, 94 and 138, and y ends at 182.
    int y = 6;
    const QStringList titles{QStringLiteral("昵称"), QStringLiteral("性别"), QStringLiteral("生日"), QStringLiteral("邮箱")};
    for (int tag = 0; tag < titles.size(); ++tag) {
        cellWithTitle(titles.at(tag), QRect(0, y, W, C), tag);
        y += C;
        // All separators are W - 10 wide; the last starts at x 0 and the others at 10.
        const QRect line = tag == titles.size() - 1 ? QRect(0, y, W - 10, 1) : QRect(10, y, W - 10, 1);
        (void)ControlUtil::lineView1pxWithFrame(line, m_contentView);
        y += 1;
    }

    auto *save = new QPushButton(QStringLiteral("保存"), m_contentView);
    m_saveButton = save;
    save->setObjectName(QStringLiteral("saveButton"));
    save->setFocusPolicy(Qt::NoFocus);
    save->setFont(Theme::systemFont(17));
    // The save button sits one row height below the last separator, inset 25 on each side, and is
    // styled with C / 2 (21 for C = 43).
    save->setGeometry(25, y + C, W - 50, C);
    Theme::stylePrimaryButton(save, Theme::barOrange(), C / 2);
    connect(save, &QPushButton::clicked, this, &ChangePersonInfoView::saveUserInfo);
}

QWidget *ChangePersonInfoView::cellWithTitle(const QString &title, const QRect &frame, int tag)
{
    const int W = Screen::width();
    const int C = frame.height();
    auto *cell = new QWidget(m_contentView);
    cell->setObjectName(QStringLiteral("infoCell%1").arg(tag));
    cell->setGeometry(frame);
    cell->setAutoFillBackground(true);
    QPalette white = cell->palette();
    white.setColor(QPalette::Window, Qt::white);
    cell->setPalette(white);
    (void)ControlUtil::lableView(title, Qt::transparent, QColor(Qt::black), Theme::systemFont(15), QRect(20, 0, 50, C),
                                 Qt::AlignLeft | Qt::AlignVCenter, cell);

    auto *field = new QLineEdit(cell);
    // The field runs from x 75 to 10 short of the right edge. The cover button later takes exactly
    // this geometry.
    field->setGeometry(75, 0, W - 85, C);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(Theme::systemFont(12));
    field->setFrame(false);
    QPalette grey = field->palette();
    grey.setColor(QPalette::Text, Theme::textUnselected());
    grey.setColor(QPalette::Base, Qt::white);
    field->setPalette(grey);
    // Return only drops focus; nothing is saved from the keyboard.
    connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });

    // Each row reads the stored self info on its own. With no info, or an empty value, the field
    // stays blank.
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    void (ChangePersonInfoView::*action)() = nullptr;
    switch (tag) {
    case 0:
        m_nameTF = field;
        field->setObjectName(QStringLiteral("nameTF"));
        if (user && isNonEmptyValue(user->nickName()))
            field->setText(user->nickName());
        action = &ChangePersonInfoView::changeName;
        break;
    case 1:
        m_genderTF = field;
        field->setObjectName(QStringLiteral("genderTF"));
        // A stored sex of "0" shows m_genderArr entry 1, and any other non-empty value shows entry
        // 0; saveUserInfo maps the text back the same way.
        if (user && isNonEmptyValue(user->sex()))
            field->setText(user->sex() == QLatin1String("0") ? m_genderArr.at(1) : m_genderArr.at(0));
        action = &ChangePersonInfoView::changeGender;
        break;
    case 2:
        m_birthdayTF = field;
        field->setObjectName(QStringLiteral("birthdayTF"));
        if (user && isNonEmptyValue(user->birthday()))
            field->setText(user->birthday());
        action = &ChangePersonInfoView::changeDate;
        break;
    // The default branch takes every tag from 3 up as the email row.
    default:
        m_mailTF = field;
        field->setObjectName(QStringLiteral("mailTF"));
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        if (user && isNonEmptyValue(user->email()))
            field->setText(user->email());
        action = &ChangePersonInfoView::changeEmail;
        break;
    }
    // The fields are never edited in place: a clear button over each opens its editor.
    auto *cover = new QPushButton(cell);
    cover->setObjectName(QStringLiteral("infoButton%1").arg(tag));
    cover->setFlat(true);
    cover->setFocusPolicy(Qt::NoFocus);
    Theme::styleFlatButton(cover);
    // The cover takes the field's geometry, so taps on the field land on the cover and run the
    // row's action.
    cover->setGeometry(field->geometry());
    connect(cover, &QPushButton::clicked, this, action);
    return cell;
}

void ChangePersonInfoView::changeName()
{
    // The alert's callback can fire after the form is gone; the QPointer then reads null and the
    // text is dropped. Button index 1 is the confirm entry.
    QPointer<QLineEdit> target = m_nameTF;
    Alert::showWithTextField(QString(), QStringLiteral("输入用户名"), QStringLiteral("4-16个字符，汉字为2个字符"), QString(),
                             {QStringLiteral("取消"), QStringLiteral("确定")}, [target](int index, const QString &text) {
                                 // Unchecked here: the save checks it.
                                 if (index == 1 && target)
                                     target->setText(text);
                             });
}

void ChangePersonInfoView::changeEmail()
{
    QPointer<QLineEdit> target = m_mailTF;
    Alert::showWithTextField(QString(), QStringLiteral("输入邮箱地址"), QStringLiteral("请输入正确的邮箱地址"), QString(),
                             {QStringLiteral("取消"), QStringLiteral("确定")}, [target](int index, const QString &text) {
                                 if (index == 1 && target)
                                     target->setText(text);
                             });
}

void ChangePersonInfoView::keepPicker(QWidget *picker)
{
    // The sheet goes when it closes; the picker stays with the form for the next opening.
    if (!picker)
        return;
    picker->hide();
    picker->setParent(this);
}

void ChangePersonInfoView::changeGender()
{
    const int W = Screen::width();
    // The picker is built on first use, preselected from the stored sex, and kept for later
    // openings. Its rows and titles come from this view as its data source.
    if (!m_genderPicker) {
        auto *picker = new PickerView(this);
        picker->setObjectName(QStringLiteral("genderPicker"));
        picker->setGeometry(0, 0, W, 150);
        picker->setDataSource(this);
        picker->setDelegate(this);
        picker->hide();
        m_genderPicker = picker;
        const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
        if (user && isNonEmptyValue(user->sex()))
            picker->selectRow(user->sex() == QLatin1String("0") ? 1 : 0, 0, false);
    }
    // With no sheet, nothing is connected and the picker stays hidden.
    ActionSheet *sheet = ActionSheet::show(kSheetTitle, {QStringLiteral("确定")}, QString());
    if (!sheet)
        return;
    // On confirm, the picked row is copied to the field, guarded against -1 and rows past the
    // list. The picker is then handed back to the form.
    connect(sheet, &ModalChoice::buttonTapped, this, [this] {
        if (!m_genderPicker)
            return;
        const int row = m_genderPicker->selectedRowInComponent(0);
        if (m_genderTF && row >= 0 && row < m_genderArr.size())
            m_genderTF->setText(m_genderArr.at(row));
        keepPicker(m_genderPicker);
    });
    m_genderPicker->setGeometry(-15, 0, sheet->view()->width() - 10, 150);
    sheet->addContentView(m_genderPicker);
}

void ChangePersonInfoView::changeDate()
{
    // The picker is built once. A stored birthday that parses in kDateFormat presets it; otherwise
    // it keeps its own default date.
    if (!m_datePicker) {
        auto *picker = new DatePicker(this);
        picker->setObjectName(QStringLiteral("datePicker"));
        picker->hide();
        m_datePicker = picker;
        const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
        if (user && isNonEmptyValue(user->birthday())) {
            const QDate stored = QDate::fromString(user->birthday(), kDateFormat);
            if (stored.isValid())
                picker->setDate(stored);
        }
    }
    ActionSheet *sheet = ActionSheet::show(kSheetTitle, {QStringLiteral("确定")}, QString());
    if (!sheet)
        return;
    connect(sheet, &ModalChoice::buttonTapped, this, [this] {
        if (!m_datePicker)
            return;
        if (m_birthdayTF)
            m_birthdayTF->setText(m_datePicker->date().toString(kDateFormat));
        keepPicker(m_datePicker);
    });
    m_datePicker->move(0, 0);
    // The height comes from the picker's size hint, or 200 when the hint is zero or negative.
    m_datePicker->resize(sheet->view()->width(), m_datePicker->sizeHint().height() > 0 ? m_datePicker->sizeHint().height() : 200);
    sheet->addContentView(m_datePicker);
}

void ChangePersonInfoView::saveUserInfo()
{
    const QString name = m_nameTF ? m_nameTF->text() : QString();
    // The name is checked first and always, so an empty name fails; the email is checked only when
    // given.
    if (!ControlUtil::validateNickName(name)) {
        Hud::showText(QStringLiteral("4-16个字符，汉字为2个字符"));
        return;
    }
    const QString mail = m_mailTF ? m_mailTF->text() : QString();
    if (isNonEmptyValue(mail) && !ControlUtil::validateEmail(mail)) {
        Hud::showText(QStringLiteral("邮箱格式不正确"));
        return;
    }
    // Gathered and handed nowhere: this form sends and stores nothing.
    UserInfoModel info;
    info.setNickName(name);
    if (isNonEmptyValue(mail))
        info.setEmail(mail);
    const QString gender = m_genderTF ? m_genderTF->text() : QString();
    if (isNonEmptyValue(gender))
        info.setSex(gender == m_genderArr.at(1) ? QStringLiteral("0") : QStringLiteral("1"));
    const QString birthday = m_birthdayTF ? m_birthdayTF->text() : QString();
    if (isNonEmptyValue(birthday))
        info.setBirthday(birthday);
    m_gathered = info;
}

int ChangePersonInfoView::numberOfComponentsInPickerView(PickerView *)
{
    return 1;
}

int ChangePersonInfoView::pickerViewNumberOfRowsInComponent(PickerView *, int)
{
    return int(m_genderArr.size());
}

QString ChangePersonInfoView::pickerViewTitleForRow(PickerView *, int row, int)
{
    // value returns an empty string for a row outside the list.
    return m_genderArr.value(row);
}

double ChangePersonInfoView::pickerViewRowHeightForComponent(PickerView *, int)
{
    return 50;
}

double ChangePersonInfoView::pickerViewWidthForComponent(PickerView *, int)
{
    return Screen::width();
}

void ChangePersonInfoView::pickerViewDidSelectRow(PickerView *, int row, int)
{
    // The field follows the picker as rows are selected, before any confirm.
    if (m_genderTF && row >= 0 && row < m_genderArr.size())
        m_genderTF->setText(m_genderArr.at(row));
}

QLineEdit *ChangePersonInfoView::nameTF() const { return m_nameTF; }
QLineEdit *ChangePersonInfoView::genderTF() const { return m_genderTF; }
QLineEdit *ChangePersonInfoView::birthdayTF() const { return m_birthdayTF; }
QLineEdit *ChangePersonInfoView::mailTF() const { return m_mailTF; }
PickerView *ChangePersonInfoView::genderPicker() const { return m_genderPicker; }
DatePicker *ChangePersonInfoView::datePicker() const { return m_datePicker; }
QPushButton *ChangePersonInfoView::saveButton() const { return m_saveButton; }
