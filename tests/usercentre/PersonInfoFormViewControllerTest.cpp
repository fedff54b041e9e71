// The older profile form: the user's values in their rows, the alerts and the pickers in action
// sheets, and a save that checks the nickname and the e-mail and then changes nothing anywhere.
#include "UserCentreFixture.h"

#include "model/GlobalData.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/DatePicker.h"
#include "platform/Hud.h"
#include "platform/PickerView.h"
#include "platform/Screen.h"
#include "usercentre/ChangePersonInfoView.h"
#include "usercentre/PersonInfoFormViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Defaults let a test vary only the sex or the birthday. The tests show sex "0" as female and any
// other value as male.
QJsonObject linyiUser(const QString &sex = QStringLiteral("1"), const QString &birthday = QStringLiteral("1990-05-12"))
{
    return QJsonObject{{QStringLiteral("userName"), QStringLiteral("linyi_zhang")},
                       {QStringLiteral("nickName"), QStringLiteral("临沂张三")},
                       {QStringLiteral("sex"), sex},
                       {QStringLiteral("birthday"), birthday},
                       {QStringLiteral("email"), QStringLiteral("zhangsan@linyi.cn")}};
}

class PersonInfoFormTest : public UserCentreFixture
{
protected:
    // Pushes a new form controller and returns its view. Tests that expect the user's values call
    // signIn before this.
    ChangePersonInfoView *open()
    {
        auto *page = new PersonInfoFormViewController;
        push(page);
        return page->changePersonInfoView();
    }

    // Saves with the nickname and e-mail given; the HUD text shown ("" for none).
    QString saveWith(ChangePersonInfoView *form, const QString &name, const QString &mail)
    {
        form->nameTF()->setText(name);
        form->mailTF()->setText(mail);
        // Cleared before the tap, so only texts raised by this save are seen.
        ScreenDriver::clearHudTexts();
        EXPECT_TRUE(driver->tap(form->saveButton()));
        // Gives the save 20 rounds of event processing to raise a HUD. The last text raised is
        // returned.
        ScreenDriver::processEvents(20);
        return ScreenDriver::hudTexts().isEmpty() ? QString() : ScreenDriver::hudTexts().last();
    }
};

struct SaveCase
{
    const char *name;
    QString nickName;
    QString mail;
    const char *refusal; // nullptr: accepted
};

class PersonInfoSaveTest : public PersonInfoFormTest, public ::testing::WithParamInterface<SaveCase>
{
};

} // namespace

TEST_F(PersonInfoFormTest, TheRowsShowTheUsersValues)
{
    signIn(linyiUser());
    ChangePersonInfoView *form = open();
    const int W = Screen::width();
    // Row height is 85/750 of the screen width, so a width of 375 gives 42.5.
    const double C = W * 85.0 / 750.0;
    EXPECT_DOUBLE_EQ(form->cellHeight1(), C);
    EXPECT_EQ(form->nameTF()->text(), QStringLiteral("临沂张三"));
    EXPECT_EQ(form->genderTF()->text(), QStringLiteral("男"));
    EXPECT_EQ(form->birthdayTF()->text(), QStringLiteral("1990-05-12"));
    EXPECT_EQ(form->mailTF()->text(), QStringLiteral("zhangsan@linyi.cn"));
    for (int tag = 0; tag < 4; ++tag) {
        QWidget *cell = form->findChild<QWidget *>(QStringLiteral("infoCell%1").arg(tag));
        ASSERT_NE(cell, nullptr);
        // Rows stack from y 6 with a 1-pixel gap between them. With C = 42.5, which rounds to 43,
        // row 1 starts at y 50 and row 2 at y 94.
        EXPECT_EQ(cell->geometry(), QRect(0, 6 + tag * (int(std::lround(C)) + 1), W, int(std::lround(C)))) << tag;
    }
    EXPECT_EQ(form->saveButton()->text(), QStringLiteral("保存"));
    screenshot(QStringLiteral("older-profile-form"));
}

TEST_F(PersonInfoFormTest, SignedOutTheRowsAreEmpty)
{
    ChangePersonInfoView *form = open();
    EXPECT_TRUE(form->nameTF()->text().isEmpty());
    EXPECT_TRUE(form->genderTF()->text().isEmpty());
    EXPECT_TRUE(form->birthdayTF()->text().isEmpty());
    EXPECT_TRUE(form->mailTF()->text().isEmpty());
    // Signed out, the empty nickname fails the length check on saving.
    EXPECT_EQ(saveWith(form, QString(), QString()), QStringLiteral("4-16个字符，汉字为2个字符"));
    screenshot(QStringLiteral("older-profile-form-signed-out"));
}

TEST_F(PersonInfoFormTest, TheNicknameAlertWritesOnlyOnConfirm)
{
    signIn(linyiUser());
    ChangePersonInfoView *form = open();
    // Button tags match the row order: 0 is the nickname, 1 the sex, 2 the birthday and 3 the
    // e-mail.
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton0")));
    Alert *alert = Alert::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->title().isEmpty());
    EXPECT_EQ(alert->message(), QStringLiteral("输入用户名"));
    ASSERT_NE(alert->textField(), nullptr);
    EXPECT_EQ(alert->textField()->placeholderText(), QStringLiteral("4-16个字符，汉字为2个字符"));
    type(alert->textField(), QStringLiteral("兰山"));
    screenshot(QStringLiteral("older-profile-form-name-alert"));
    // Cancelling drops the typed text and leaves the field as it was.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("取消")));
    EXPECT_EQ(form->nameTF()->text(), QStringLiteral("临沂张三"));

    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton0")));
    type(Alert::topAlert()->textField(), QStringLiteral("ab"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(form->nameTF()->text(), QStringLiteral("ab")) << "unchecked until saved";
}

TEST_F(PersonInfoFormTest, TheEmailAlertWritesTheField)
{
    signIn(linyiUser());
    ChangePersonInfoView *form = open();
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton3")));
    Alert *alert = Alert::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("输入邮箱地址"));
    EXPECT_EQ(alert->textField()->placeholderText(), QStringLiteral("请输入正确的邮箱地址"));
    type(alert->textField(), QStringLiteral("li@pmq.cn"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(form->mailTF()->text(), QStringLiteral("li@pmq.cn"));
}

TEST_F(PersonInfoFormTest, AWomanSeesFemaleAndThePickerOpensOnIt)
{
    signIn(linyiUser(QStringLiteral("0")));
    ChangePersonInfoView *form = open();
    EXPECT_EQ(form->genderTF()->text(), QStringLiteral("女"));
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton1")));
    ActionSheet *sheet = ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("\n\n\n\n\n\n\n\n\n\n"));
    EXPECT_EQ(sheet->buttonTitles(), QStringList{QStringLiteral("确定")});
    PickerView *picker = form->genderPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->parentWidget(), sheet->view());
    EXPECT_EQ(picker->geometry(), QRect(-15, 0, sheet->view()->width() - 10, 150));
    // Row 0 is male and row 1 is female, so sex "0" opens on row 1.
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(picker->titleForRow(0, 0), QStringLiteral("男"));
    EXPECT_DOUBLE_EQ(picker->rowHeightForComponent(0), 50);
    screenshot(QStringLiteral("older-profile-form-gender"));

    // Choosing a row writes the field at once; the picker keeps its choice for the next opening.
    picker->selectRow(0, 0, false);
    form->pickerViewDidSelectRow(picker, 0, 0);
    EXPECT_EQ(form->genderTF()->text(), QStringLiteral("男"));
    // Confirming the sheet keeps the value the selection already wrote.
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(form->genderTF()->text(), QStringLiteral("男"));
    // The sheet must be gone before the row is tapped again.
    ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() == nullptr; }, 3000));
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton1")));
    ASSERT_NE(form->genderPicker(), nullptr);
    // Reopening reuses the same picker, which still holds row 0.
    EXPECT_EQ(form->genderPicker(), picker) << "made once";
    EXPECT_EQ(form->genderPicker()->selectedRowInComponent(0), 0);
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
}

TEST_F(PersonInfoFormTest, AnyOtherSexShowsMale)
{
    signIn(linyiUser(QStringLiteral("2")));
    ChangePersonInfoView *form = open();
    EXPECT_EQ(form->genderTF()->text(), QStringLiteral("男"));
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton1")));
    // Sex "2" shows male and preselects row 0.
    EXPECT_EQ(form->genderPicker()->selectedRowInComponent(0), 0);
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
}

TEST_F(PersonInfoFormTest, TheDatePickerOpensOnTheStoredBirthdayAndWritesItInItsForm)
{
    signIn(linyiUser(QStringLiteral("1"), QStringLiteral("1990-05-12")));
    ChangePersonInfoView *form = open();
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton2")));
    ASSERT_NE(ActionSheet::topSheet(), nullptr);
    ASSERT_NE(form->datePicker(), nullptr);
    // A stored yyyy-MM-dd birthday is read into the picker's date.
    EXPECT_EQ(form->datePicker()->date(), QDate(1990, 5, 12));
    screenshot(QStringLiteral("older-profile-form-birthday"));
    form->datePicker()->setDate(QDate(1988, 11, 3));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    // The chosen date is written zero-padded: 3 November 1988 becomes "1988-11-03".
    EXPECT_EQ(form->birthdayTF()->text(), QStringLiteral("1988-11-03"));
}

TEST_F(PersonInfoFormTest, AnOddStoredBirthdayShowsAsTextAndThePickerOpensOnItsDefault)
{
    // A birthday not in yyyy-MM-dd form is shown as it is stored.
    signIn(linyiUser(QStringLiteral("1"), QStringLiteral("1990/5/12")));
    ChangePersonInfoView *form = open();
    EXPECT_EQ(form->birthdayTF()->text(), QStringLiteral("1990/5/12"));
    ASSERT_TRUE(driver->tap(QStringLiteral("infoButton2")));
    ASSERT_NE(form->datePicker(), nullptr);
    // Because the stored text does not parse, the picker opens on today's date.
    EXPECT_EQ(form->datePicker()->date(), QDate::currentDate());
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    // Confirming the unchanged picker writes today's date over the odd text, in the field's
    // format.
    EXPECT_EQ(form->birthdayTF()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_P(PersonInfoSaveTest, TheNicknameAndAPresentEmailAreChecked)
{
    const SaveCase &c = GetParam();
    signIn(linyiUser());
    ChangePersonInfoView *form = open();
    const QString shown = saveWith(form, c.nickName, c.mail);
    if (c.refusal) {
        EXPECT_EQ(shown, QString::fromUtf8(c.refusal));
        // A refused save leaves gatheredInfo empty.
        EXPECT_FALSE(form->gatheredInfo());
    } else {
        EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        ASSERT_TRUE(form->gatheredInfo());
        EXPECT_EQ(form->gatheredInfo()->nickName(), c.nickName);
    }
    // In both outcomes the fields keep what was typed.
    EXPECT_EQ(form->nameTF()->text(), c.nickName) << "the fields stay as they are";
}

// Latin letters count 1 and Chinese characters count 2, within 4 to 16. So "abc" (3) is refused,
// and 16 letters pass while 17 are refused. Two Chinese characters count 4 and pass, eight count
// 16 and pass, and nine count 18 and are refused. An empty e-mail skips its check, and a present
// one needs a top-level part of 2 to 4 letters.
INSTANTIATE_TEST_SUITE_P(
    Checks, PersonInfoSaveTest,
    ::testing::Values(SaveCase{"ThreeAsciiRefused", QStringLiteral("abc"), QString(), "4-16个字符，汉字为2个字符"},
                      SaveCase{"FourAscii", QStringLiteral("abcd"), QString(), nullptr},
                      SaveCase{"SixteenAscii", QString(16, QLatin1Char('a')), QString(), nullptr},
                      SaveCase{"SeventeenAsciiRefused", QString(17, QLatin1Char('a')), QString(), "4-16个字符，汉字为2个字符"},
                      SaveCase{"TwoCjk", QStringLiteral("临沂"), QString(), nullptr},
                      SaveCase{"EightCjk", QStringLiteral("临沂兰山区北城新"), QString(), nullptr},
                      SaveCase{"NineCjkRefused", QStringLiteral("临沂兰山区北城新区"), QString(), "4-16个字符，汉字为2个字符"},
                      SaveCase{"EmptyEmailPasses", QStringLiteral("临沂张三"), QString(), nullptr},
                      SaveCase{"TopLevelOfOneLetterRefused", QStringLiteral("临沂张三"), QStringLiteral("wang@linyi.c"), "邮箱格式不正确"},
                      SaveCase{"TopLevelOfTwoLetters", QStringLiteral("临沂张三"), QStringLiteral("wang@linyi.cn"), nullptr},
                      SaveCase{"TopLevelOfThreeLetters", QStringLiteral("临沂张三"), QStringLiteral("wang@linyi.com"), nullptr},
                      SaveCase{"TopLevelOfFourLetters", QStringLiteral("临沂张三"), QStringLiteral("wang@linyi.info"), nullptr},
                      SaveCase{"TopLevelOfFiveLettersRefused", QStringLiteral("临沂张三"), QStringLiteral("wang@linyi.linyi"), "邮箱格式不正确"},
                      // The nickname is checked first.
                      SaveCase{"BothWrongShowsTheNickname", QStringLiteral("ab"), QStringLiteral("wang@x"), "4-16个字符，汉字为2个字符"}),
    [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

TEST_F(PersonInfoFormTest, AValidSaveGathersTheValuesAndChangesNothingAnywhere)
{
    signIn(linyiUser(QStringLiteral("0")));
    // The global model is copied so it can be compared after the save.
    const UserInfoModel before = *GlobalData::sharedInstance()->selfInfo();
    ChangePersonInfoView *form = open();
    ASSERT_TRUE(driver->tap(form->saveButton()));
    ScreenDriver::processEvents(50);
    EXPECT_TRUE(ScreenDriver::hudTexts().isEmpty());
    // A valid save sends no request at all.
    EXPECT_EQ(server.requestCount(), 0);
    const UserInfoModel after = *GlobalData::sharedInstance()->selfInfo();
    EXPECT_EQ(after.nickName(), before.nickName());
    EXPECT_EQ(after.email(), before.email());
    ASSERT_TRUE(form->gatheredInfo());
    EXPECT_EQ(form->gatheredInfo()->nickName(), QStringLiteral("临沂张三"));
    // The sex is gathered as its stored code, not as the shown text.
    EXPECT_EQ(form->gatheredInfo()->sex(), QStringLiteral("0"));
    EXPECT_EQ(form->gatheredInfo()->birthday(), QStringLiteral("1990-05-12"));
    EXPECT_EQ(form->gatheredInfo()->email(), QStringLiteral("zhangsan@linyi.cn"));
}
