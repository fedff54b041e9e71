#pragma once

#include "core/BaseView.h"
#include "model/UserInfoModel.h"
#include "platform/PickerViewDataSource.h"
#include "platform/PickerViewDelegate.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

#include <optional>

class DatePicker;
class PickerView;
class QLineEdit;
class QPushButton;
class ScrollView;

// The older profile form: nickname, gender, birthday and e-mail rows showing the signed-in
// user's values, edited in alerts with a text field and in pickers inside action sheets, and a
// "保存" that checks the nickname and the e-mail and then only gathers the values (it sends and
// stores nothing).
class ChangePersonInfoView : public BaseView, public PickerViewDataSource, public PickerViewDelegate
{
    Q_OBJECT
public:
    // The action sheets' title: room for the picker laid over it.
    static const QString kSheetTitle;
    // The birthday's text form.
    static const QString kDateFormat;

    // Builds the form for the frame from the signed-in user.
    explicit ChangePersonInfoView(const QRect &frame, QWidget *parent = nullptr);

    // One row tagged 0 nickname, 1 gender, 2 birthday, 3 e-mail: the title, the value's field and
    // a clear button over the field that opens its editor.
    QWidget *cellWithTitle(const QString &title, const QRect &frame, int tag);

    // The nickname's alert ("输入用户名").
    void changeName();
    // The gender's picker in an action sheet.
    void changeGender();
    // The birthday's date picker in an action sheet.
    void changeDate();
    // The e-mail's alert ("输入邮箱地址").
    void changeEmail();
    // Checks the nickname and a present e-mail (their texts in the HUD on failure), then gathers the values.
    void saveUserInfo();

    int numberOfComponentsInPickerView(PickerView *pickerView) override;
    int pickerViewNumberOfRowsInComponent(PickerView *pickerView, int component) override;
    QString pickerViewTitleForRow(PickerView *pickerView, int row, int component) override;
    double pickerViewRowHeightForComponent(PickerView *pickerView, int component) override;
    double pickerViewWidthForComponent(PickerView *pickerView, int component) override;
    // Writes the chosen gender into its field at once.
    void pickerViewDidSelectRow(PickerView *pickerView, int row, int component) override;

    // The height of the top band.
    [[nodiscard]] double lineHeight() const { return 6; }
    // The row height: the screen width × 85 / 750.
    [[nodiscard]] double cellHeight1() const { return m_cellHeight1; }
    // "男", "女".
    const QStringList &genderArr() const { return m_genderArr; }
    // The values the last successful save gathered (nothing before one).
    const std::optional<UserInfoModel> &gatheredInfo() const { return m_gathered; }
    // The nickname field.
    QLineEdit *nameTF() const;
    // The gender field.
    QLineEdit *genderTF() const;
    // The birthday field.
    QLineEdit *birthdayTF() const;
    // The e-mail field.
    QLineEdit *mailTF() const;
    // The gender picker, once made.
    PickerView *genderPicker() const;
    // The date picker, once made.
    DatePicker *datePicker() const;
    // The save button.
    QPushButton *saveButton() const;

private:
    void keepPicker(QWidget *picker);

    double m_cellHeight1 = 0;
    QStringList m_genderArr{QStringLiteral("男"), QStringLiteral("女")};
    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_contentView;
    QPointer<PickerView> m_genderPicker;
    QPointer<DatePicker> m_datePicker;
    QPointer<QLineEdit> m_nameTF;
    QPointer<QLineEdit> m_genderTF;
    QPointer<QLineEdit> m_birthdayTF;
    QPointer<QLineEdit> m_mailTF;
    QPointer<QPushButton> m_saveButton;
    std::optional<UserInfoModel> m_gathered;
};
