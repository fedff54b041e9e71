/*
 * Tests the profile field editor, which one screen serves for nickname, birthday, sex, email or
 * address according to the type set before it is pushed above a profile page. Each test signs in a
 * sample user, opens the editor over that profile page and drives it by typing, tapping "保存" or
 * clicking its pickers. A fake server records what is sent and answers with a success, a refusal
 * envelope, a held reply or a refused connection. Tests then check the HUD text, the requests, the
 * global user data and whether only the editor was popped back to the profile.
 */
#include "UserCentreFixture.h"
#include "support/FreshClient.h"

#include "model/GlobalData.h"
#include "net/ChangeSelfNetApi.h"
#include "platform/DatePicker.h"
#include "platform/Hud.h"
#include "platform/PickerView.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Editor = QVChangePersonInfoDetailViewController;

// Signed in by every editor test; its nickname, birthday, sex "0" and email are what the modes
// show before any edit.
QJsonObject sampleUser()
{
    return QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")},
                       {QStringLiteral("phone"), QStringLiteral("13800138000")},
                       {QStringLiteral("nickName"), QStringLiteral("拼友小王")},
                       {QStringLiteral("birthday"), QStringLiteral("1990-05-20")},
                       {QStringLiteral("sex"), QStringLiteral("0")},
                       {QStringLiteral("email"), QStringLiteral("wang@example.com")}};
}

class EditorTest : public UserCentreFixture
{
protected:
    // The order matters: the base fixture must be set up before signIn, and the profile must be
    // pushed before any editor so that a successful save has a page to return to.
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        signIn(sampleUser());
        // The profile page the editor was opened from.
        profile = new ViewController;
        profile->setTitle(QStringLiteral("用户信息"));
        push(profile);
    }

    // The type is set before the push, so the editor's mode is already chosen when it is shown.
    Editor *open(int type)
    {
        auto *editor = new Editor;
        editor->setType(type);
        push(editor);
        return editor;
    }

    // Succeeds only when the profile is back on top and the editor object has been deleted; the
    // QPointer turns null on deletion, so a page that is hidden but still alive does not count.
    bool popped(Editor *editor) const
    {
        QPointer<Editor> watched(editor);
        return QTest::qWaitFor([this, watched] { return nav->topViewController() == profile.data() && !watched; }, 3000);
    }

    QPointer<ViewController> profile;
};

// One row of the save table: the field type, the text put into the field, and either the HUD
// refusal expected or the endpoint and the single argument expected to be sent.
struct SaveCase
{
    const char *name;
    int type;
    const char *input;
    const char *hud;   // the refusal shown; nullptr when sent (or, for the address, when nothing happens)
    const char *path;  // the request sent; nullptr when none
    const char *key;
    const char *value;
};

class EditorSaveTest : public EditorTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(EditorSaveTest, TheFieldIsCheckedThenSent)
{
    const SaveCase &c = GetParam();
    // The case's endpoint answers with a refusal envelope, so even a sent save leaves the editor
    // in place. Cases with no path register under "none", which no request reaches.
    server.setReply(QString::fromUtf8(c.path ? c.path : "none"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("服务器拒绝")));
    Editor *editor = open(c.type);
    if (c.type == Editor::NickNameType || c.type == Editor::EmailType || c.type == Editor::AddressType)
        type(editor->textField(), QString::fromUtf8(c.input));
    else // the birthday and sex fields are written by their pickers
        editor->textField()->setText(QString::fromUtf8(c.input));
    // A refused case must stop at the HUD. A sent case must produce exactly one POST.
    tap(editor->saveButton());
    if (c.hud) {
        EXPECT_TRUE(ScreenDriver::waitForHudText(QString::fromUtf8(c.hud)));
        // A short wait, so that a request fired after the HUD would still show up in the count.
        QTest::qWait(30);
        EXPECT_EQ(server.requestCount(), 0);
        return;
    }
    // The address case: no request, no HUD, and the editor stays on top.
    if (!c.path) {
        QTest::qWait(80);
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_EQ(nav->topViewController(), editor);
        EXPECT_TRUE(ScreenDriver::hudTexts().isEmpty());
        return;
    }
    // This is an ASSERT, so lastRequest is never read when nothing was sent.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 1; }, 3000));
    const RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    EXPECT_EQ(sent.endpoint, QString::fromUtf8(c.path));
    // The map comparison fails on any extra argument, so besides the field only sessionId "SID-1"
    // may be sent. The sex is sent as a code: "女" is sent as "0" and "男" as "1".
    EXPECT_EQ(sent.arguments(), (QMap<QString, QString>{{QString::fromUtf8(c.key), QString::fromUtf8(c.value)},
                                                         {QStringLiteral("sessionId"), QStringLiteral("SID-1")}}));
}

// Nicknames are counted in double-byte units: a Chinese character is one, a letter half.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditorSaveTest,
    ::testing::Values(
        SaveCase{"Nick16Ascii", 1, "abcdefghijklmnop", nullptr, "postChangeNickName", "nickName", "abcdefghijklmnop"},
        SaveCase{"Nick8Cjk", 1, "临沂兰山沂蒙小王", nullptr, "postChangeNickName", "nickName", "临沂兰山沂蒙小王"},
        SaveCase{"Nick6CjkAnd4Letters", 1, "临沂兰山小王abcd", nullptr, "postChangeNickName", "nickName", "临沂兰山小王abcd"},
        SaveCase{"NickOneLetter", 1, "w", nullptr, "postChangeNickName", "nickName", "w"},
        SaveCase{"Nick17Ascii", 1, "abcdefghijklmnopq", "长度不能大于16个字符,中文为2个字符", nullptr, nullptr, nullptr},
        SaveCase{"Nick9Cjk", 1, "临沂兰山沂蒙小王哥", "长度不能大于16个字符,中文为2个字符", nullptr, nullptr, nullptr},
        SaveCase{"Nick8CjkAnd1Letter", 1, "临沂兰山沂蒙小王a", "长度不能大于16个字符,中文为2个字符", nullptr, nullptr, nullptr},
        SaveCase{"NickEmpty", 1, "", "请输入正确的昵称", nullptr, nullptr, nullptr},
        SaveCase{"Birthday", 2, "1990-01-01", nullptr, "postChangeBirthday", "birthday", "1990-01-01"},
        SaveCase{"BirthdayEmpty", 2, "", "生日格式不正确", nullptr, nullptr, nullptr},
        SaveCase{"BirthdayLetters", 2, "abc", "生日格式不正确", nullptr, nullptr, nullptr},
        SaveCase{"SexWoman", 3, "女", nullptr, "postChangeSex", "sex", "0"},
        SaveCase{"SexMan", 3, "男", nullptr, "postChangeSex", "sex", "1"},
        SaveCase{"SexTrailingSpace", 3, "男 ", "性别格式不正确", nullptr, nullptr, nullptr},
        SaveCase{"Email", 4, "wang.li@example.com", nullptr, "postChangeEmail", "email", "wang.li@example.com"},
        SaveCase{"EmailFiveLetterTopLevel", 4, "wang@example.abcde", "请输入正确的邮箱格式", nullptr, nullptr, nullptr},
        SaveCase{"EmailWithoutAt", 4, "wang.example.com", "请输入正确的邮箱格式", nullptr, nullptr, nullptr},
        SaveCase{"AddressSendsNothing", 5, "临沂市兰山区沂蒙路 100 号", nullptr, nullptr, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

// The weighted length counts a CJK character as 1 and a Latin letter as 0.5, rounded up. For
// example, "王a" is 1 + 0.5 = 1.5, which rounds up to 2. The same rounding is why
// "Nick8CjkAnd1Letter" (8.5 becomes 9) is refused while 16 letters (8) pass.
TEST(EditorRules, TheWeightedLengthRoundsHalfUnitsUp)
{
    EXPECT_EQ(Editor::unicodeLengthOfString(QString()), 0);
    EXPECT_EQ(Editor::unicodeLengthOfString(QStringLiteral("a")), 1);
    EXPECT_EQ(Editor::unicodeLengthOfString(QStringLiteral("ab")), 1);
    EXPECT_EQ(Editor::unicodeLengthOfString(QStringLiteral("王a")), 2);
    EXPECT_EQ(Editor::unicodeLengthOfString(QStringLiteral("临沂")), 2);
}

// Surrounding spaces are trimmed and every '-' is removed before the digits are checked.
// "1990--1-1" becomes "199011", which passes. An inner space or '/' fails. "-" leaves nothing,
// which fails.
TEST(EditorRules, ABirthdayIsOneWholeNumberOnceItsDashesAreGone)
{
    EXPECT_TRUE(Editor::isBirthday(QStringLiteral("1990-01-01")));
    EXPECT_TRUE(Editor::isBirthday(QStringLiteral(" 19900101 ")));
    EXPECT_TRUE(Editor::isBirthday(QStringLiteral("1990--1-1")));
    EXPECT_FALSE(Editor::isBirthday(QStringLiteral("1990/01/01")));
    EXPECT_FALSE(Editor::isBirthday(QStringLiteral("19 90")));
    EXPECT_FALSE(Editor::isBirthday(QStringLiteral("-")));
}

struct ModeCase
{
    const char *name;
    int type;
    const char *title;
    const char *text;
    const char *placeholder;
    const char *leftView; // nullptr: none
};

class EditorModeTest : public EditorTest, public ::testing::WithParamInterface<ModeCase>
{
};

// For each mode, checks the initial title, text, placeholder, left caption and picker. The field
// must take focus on its own, without a tap.
TEST_P(EditorModeTest, EachModeShowsItsTitleFieldAndKeyboard)
{
    const ModeCase &c = GetParam();
    Editor *editor = open(c.type);
    EXPECT_EQ(editor->title(), QString::fromUtf8(c.title));
    EXPECT_EQ(editor->textField()->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(editor->textField()->placeholderText(), QString::fromUtf8(c.placeholder));
    // The field has the same frame in every mode: full width, 20 down and 49 high.
    EXPECT_EQ(editor->textField()->geometry(), QRect(0, 20, 375, 49));
    auto *left = editor->textField()->findChild<QLabel *>(QStringLiteral("fieldLeftView"));
    if (c.leftView) {
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->text(), QString::fromUtf8(c.leftView));
        EXPECT_EQ(left->width(), 90);
    } else {
        EXPECT_EQ(left, nullptr);
    }
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->textField()->hasFocus(); }, 1000));
    EXPECT_TRUE(driver->isShown(QStringLiteral("保存")));
    // Only the sex mode builds a gender picker.
    EXPECT_EQ(editor->genderPicker() != nullptr, c.type == Editor::SexType);
    screenshot(QStringLiteral("editor-%1").arg(QString::fromUtf8(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorModeTest,
                         ::testing::Values(ModeCase{"NickName", 1, "昵称", "拼友小王", "  4-16个字符，汉字为2个字符", nullptr},
                                           ModeCase{"Birthday", 2, "选择出生日期", "1990-05-20", "", "    出生日期"},
                                           ModeCase{"Sex", 3, "性别", "女", "", "    性别"},
                                           ModeCase{"Email", 4, "邮箱", "wang@example.com", "请输入邮箱地址", nullptr},
                                           ModeCase{"Address", 5, "地址", "", "请输入地址", nullptr}),
                         [](const ::testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

TEST_F(EditorTest, AWomanSeesHerSexWhileThePickerStandsOnItsFirstRow)
{
    Editor *editor = open(Editor::SexType);
    PickerView *picker = editor->genderPicker();
    ASSERT_NE(picker, nullptr);
    // Row 0 is "男" and is selected, yet the field still shows "女" from the stored sex "0". Opening
    // the page does not let the wheel overwrite the kept value.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->titleForRow(0, 0), QStringLiteral("男"));
    EXPECT_EQ(picker->rowHeightForComponent(0), 60.0);
    EXPECT_EQ(picker->widthForComponent(0), 100.0);
    EXPECT_EQ(picker->geometry(), QRect(0, 667 - 280, 375, 216));
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("女"));

    // Choosing "男" on the wheel writes it into the field, and "女" back again.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rowRect(0, 0).center().toPoint());
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("男"));
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rowRect(1, 0).center().toPoint());
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("女"));
}

TEST_F(EditorTest, TheBirthdayWheelsWriteAZeroPaddedDateThatIsSent)
{
    server.setReply(QStringLiteral("postChangeBirthday"), FakeServer::Reply::ok());
    Editor *editor = open(Editor::BirthdayType);
    DatePicker *picker = editor->datePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->geometry(), QRect(0, 667 - 280, 375, 200));
    // The picker starts from the stored "1990-05-20" rather than from today's date.
    EXPECT_EQ(picker->date(), QDate(1990, 5, 20)) << "the wheels start on the kept birthday";
    // The row below the middle of the month wheel: one month on.
    QWidget *months = picker->wheel(1);
    // A click 36 below the middle of the month wheel selects the next row. This moves May to June,
    // and the field is rewritten as "1990-06-20" with the month padded to two digits.
    QTest::mouseClick(months, Qt::LeftButton, Qt::NoModifier, QPoint(months->width() / 2, months->height() / 2 + 36));
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("1990-06-20"));
    screenshot(QStringLiteral("editor-Birthday-picked"));
    tap(editor->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 1; }, 3000));
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("birthday")), QStringLiteral("1990-06-20"));
}

// The success reply carries only nickName. After the merge the new nickname is stored and the
// email from sign-in is still present, and the editor is popped.
TEST_F(EditorTest, ACorrectAnswerIsMergedAndThePageGoesBack)
{
    server.setReply(QStringLiteral("postChangeNickName"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("nickName"), QStringLiteral("沂蒙山人")}}));
    Editor *editor = open(Editor::NickNameType);
    type(editor->textField(), QStringLiteral("沂蒙山人"));
    tap(editor->saveButton());
    ASSERT_TRUE(popped(editor));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->nickName(), QStringLiteral("沂蒙山人"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->email(), QStringLiteral("wang@example.com"));
}

// Where the text of a field starts, in the field.
int textStart(QLineEdit *field)
{
    field->setCursorPosition(0);
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

TEST_F(EditorTest, TheTextKeepsOffTheFieldsLeftEdge)
{
    // Only the text-entry modes are looped here. Each editor is popped without animation before
    // the next one is opened over the profile.
    for (const int type : {int(Editor::NickNameType), int(Editor::EmailType), int(Editor::AddressType)}) {
        QPointer<Editor> editor = open(type);
        editor->textField()->setText(QStringLiteral("沂蒙山人"));
        EXPECT_GE(textStart(editor->textField()), 8) << "type " << type;
        nav->popViewController(false);
    }
    // A caption stands before the birthday.
    Editor *birthday = open(Editor::BirthdayType);
    // The birthday field has a caption as its left view (90 wide in the mode table), so its text
    // starts much further in.
    EXPECT_GE(textStart(birthday->textField()), 85);
}

TEST_F(EditorTest, ARefusalOrNoAnswerKeepsThePageAndTheUser)
{
    server.setReply(QStringLiteral("postChangeEmail"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("邮箱已被使用")));
    Editor *editor = open(Editor::EmailType);
    type(editor->textField(), QStringLiteral("li@example.com"));
    tap(editor->saveButton());
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("邮箱已被使用")));
    // The first request must finish before the server is swapped, so the next tap starts a fresh
    // save.
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->changeSelfNetApi()->requestOperation().isFinished(); }, 3000));
    EXPECT_EQ(nav->topViewController(), editor);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("li@example.com"));

    // Further requests now go to a base URL that refuses connections. The editor must show the
    // connection failure, stay open, and keep the stored email unchanged.
    FreshClient::pointWithStorageAt(FakeServer::refusedBaseUrl());
    tap(editor->saveButton());
    EXPECT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("连接服务器失败,请稍后再试")));
    EXPECT_EQ(nav->topViewController(), editor);
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->email(), QStringLiteral("wang@example.com"));
}

TEST_F(EditorTest, TheSpinnerRunsWhileTheSaveIsOnItsWay)
{
    // The reply is held until release, so the loading view can be seen while the request is still
    // open.
    server.setReply(QStringLiteral("postChangeNickName"), FakeServer::Reply::ok().heldUntilReleased());
    QPointer<Editor> editor = open(Editor::NickNameType);
    tap(editor->saveButton());
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->loadingView() != nullptr; }, 1000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 1; }, 3000));
    server.release();
    // After release the editor may already have been popped and deleted, so a null pointer also
    // counts as the spinner being gone.
    EXPECT_TRUE(QTest::qWaitFor([editor] { return !editor || editor->loadingView() == nullptr; }, 3000));
}

TEST_F(EditorTest, AnExpiredSessionSignsOutAndPresentsTheLogin)
{
    // A result code of "2" clears the signed-in user and presents a login page over the
    // navigation.
    server.setReply(QStringLiteral("postChangeSex"), FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期")));
    Editor *editor = open(Editor::SexType);
    tap(editor->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalData::sharedInstance()->selfInfo(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return nav->presentedViewController() != nullptr; }, 3000));
}

// Tapping "保存" twice used to start two saves whose two successes popped the editor and then
// the profile below it.
TEST_F(EditorTest, ASecondTapReplacesTheSaveAndOnlyThisPageGoesBack)
{
    // The reply is held, so both taps have a request in flight when the server is released.
    server.setReply(QStringLiteral("postChangeNickName"), FakeServer::Reply::ok().heldUntilReleased());
    Editor *editor = open(Editor::NickNameType);
    tap(editor->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 1; }, 3000));
    QPointer<ChangeSelfNetApi> first = editor->changeSelfNetApi();
    tap(editor->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestCount() == 2; }, 3000));
    // The first API object must either be deleted or have its operation finished once the second
    // tap replaces it.
    EXPECT_TRUE(!first || first->requestOperation().isFinished()) << "the first save was stopped";
    server.release();
    ASSERT_TRUE(popped(editor));
    QTest::qWait(100);
    // Only the editor left the stack. Two controllers remain, with the profile on top.
    EXPECT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(nav->topViewController(), profile.data());
}

TEST_F(EditorTest, TapsWhileThePageGoesBackSendNothing)
{
    server.setReply(QStringLiteral("postChangeNickName"), FakeServer::Reply::ok());
    Editor *editor = open(Editor::NickNameType);
    QPointer<Editor> watched(editor);
    tap(editor->saveButton());
    // This waits until the pop after a successful save has begun. A saveAction called directly at
    // that point must not send a second request.
    ASSERT_TRUE(QTest::qWaitFor([watched] { return !watched || watched->appearanceState() != ViewController::AppearanceState::Appeared; }, 3000));
    if (watched)
        watched->saveAction();
    ASSERT_TRUE(popped(editor));
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(EditorTest, ATouchBesideTheFieldPutsTheKeyboardAway)
{
    Editor *editor = open(Editor::EmailType);
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->textField()->hasFocus(); }, 1000));
    // The point (180, 300) lies in the editor's view below the field, which ends at 69.
    QTest::mouseClick(editor->view(), Qt::LeftButton, Qt::NoModifier, QPoint(180, 300));
    EXPECT_FALSE(editor->textField()->hasFocus());
}

} // namespace
