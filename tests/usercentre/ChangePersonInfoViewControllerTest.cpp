/*
 * Drives the user-profile page through the shared user-centre fixture. Each ProfileTest signs in
 * with one sample user and answers getUserInfo with that same record, then pushes the page and
 * reads its ten one-row sections back through the table. The helpers count recorded getUserInfo
 * requests and fetch the logout button from the last section's cell, so tests can check refreshes
 * and logout from outside the page. Parameterised suites cover the sex and phone formatters, which
 * page each row opens, and a logout whose held server reply outlives the page.
 */
#include "UserCentreFixture.h"

#include "account/ChangePswdViewController.h"
#include "account/QVConfirmPhoneViewController.h"
#include "core/AppKeys.h"
#include "core/KeyChainStore.h"
#include "core/QVH5ViewController.h"
#include "model/GlobalData.h"
#include "net/LogoutService.h"
#include "platform/Alert.h"
#include "platform/CookieStore.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "net/UploadFaceNetApi.h"
#include "usercentre/AvatarUpload.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/QVChangePersonInfoCell.h"
#include "usercentre/QVChangePersonInfoDetailViewController.h"
#include "usercentre/QVChangePersonInfoPortaitCell.h"
#include "usercentre/QVChangePersonInfoView.h"

#include <QNetworkCookie>
#include <QPushButton>
#include <QTest>

namespace {

// This record is used both for signing in and as the default getUserInfo reply, so the rows match
// the signed-in user unless a test replaces the reply. Sex "0" is expected to show as 女, and the
// eleven-digit phone is expected to show as 138****8000.
QJsonObject profileUser()
{
    return QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_sample")},
                       {QStringLiteral("phone"), QStringLiteral("13800138000")},
                       {QStringLiteral("nickName"), QStringLiteral("拼友小王")},
                       {QStringLiteral("birthday"), QStringLiteral("1990-05-20")},
                       {QStringLiteral("sex"), QStringLiteral("0")},
                       {QStringLiteral("email"), QStringLiteral("sample@example.com")},
                       {QStringLiteral("address"), QStringLiteral("临沂市兰山区沂蒙路 100 号")}};
}

class ProfileTest : public UserCentreFixture
{
protected:
    // The base SetUp runs first. The sign-in and the reply are in place before any page exists, so
    // the getUserInfo request the page sends when it appears already gets this record.
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        signIn(profileUser());
        server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(profileUser()));
    }

    // Each call builds a new page, pushes it and stores it in profile, which table() and
    // logoutButton() dereference; call this before either of them.
    ChangePersonInfoViewController *openProfile()
    {
        profile = new ChangePersonInfoViewController;
        push(profile);
        return profile;
    }

    TableView *table() const { return profile->changePersonInfoView()->tableView(); }

    // Counts only the getUserInfo requests recorded so far in the test. LogoutAsksFirst compares
    // this with the total request count to show that nothing else was sent.
    int refreshCount() const
    {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.endpoint == QLatin1String("getUserInfo") ? 1 : 0;
        return count;
    }

    QPushButton *logoutButton() const
    {
        // The logout button sits in the cell at section 9, row 0. The helper returns null when the
        // table gives no cell there or the cell is not a QVChangePersonInfoCell.
        auto *cell = qobject_cast<QVChangePersonInfoCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, 9)));
        return cell ? cell->logoutButton() : nullptr;
    }

    // A QPointer becomes null when the page is destroyed, which the confirmed-logout test waits
    // for.
    QPointer<ChangePersonInfoViewController> profile;
};

} // namespace

// Each row reads as a title and value pair. The avatar row's texts are not checked, section 8 is
// an empty spacer and section 9 holds only the logout title. Every row is 50 high and every header
// is 5 high except the last, which is 0. The table spans the 375 wide screen and is 667 - 75 = 592
// high.
TEST_F(ProfileTest, TheTenRowsShowTheUsersFields)
{
    openProfile();
    EXPECT_EQ(profile->title(), QStringLiteral("用户信息"));
    ASSERT_EQ(table()->numberOfSections(), 10);
    const QList<QStringList> rows = driver->visibleRowTexts(table());
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.at(1), (QStringList{QStringLiteral("昵称"), QStringLiteral("拼友小王")}));
    EXPECT_EQ(rows.at(2), (QStringList{QStringLiteral("生日"), QStringLiteral("1990-05-20")}));
    EXPECT_EQ(rows.at(3), (QStringList{QStringLiteral("性别"), QStringLiteral("女")}));
    EXPECT_EQ(rows.at(4), (QStringList{QStringLiteral("邮箱"), QStringLiteral("sample@example.com")}));
    EXPECT_EQ(rows.at(5), (QStringList{QStringLiteral("地址"), QStringLiteral("临沂市兰山区沂蒙路 100 号")}));
    EXPECT_EQ(rows.at(6), QStringList{QStringLiteral("修改密码")});
    // Of the eleven digits, three stay in front and four stay at the end, so 11 - 3 - 4 = 4 stars.
    EXPECT_EQ(rows.at(7), (QStringList{QStringLiteral("修改绑定手机号"), QStringLiteral("138****8000")}));
    EXPECT_TRUE(rows.at(8).isEmpty());
    EXPECT_EQ(rows.at(9), QStringList{QStringLiteral("退出登录")});
    for (int section = 0; section < 10; ++section) {
        EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath::forRow(0, section)).height(), 50) << section;
        EXPECT_EQ(table()->rectForHeaderInSection(section).height(), section == 9 ? 0 : 5) << section;
    }
    EXPECT_EQ(table()->geometry(), QRect(0, 0, 375, 667 - 75));
    EXPECT_TRUE(ScreenDriver::checkTableConsistency(table()).isEmpty());
    screenshot(QStringLiteral("profile"));
}

// Without a stored image the avatar row shows the default image. After a JPEG is stored under
// kHeaderImage and refreshView runs, the row shows the stored image.
TEST_F(ProfileTest, TheAvatarRowShowsTheKeptAvatarElseTheDefault)
{
    openProfile();
    // The cell is fetched again on each call, so the wait reads whichever cell the table holds
    // after refreshView.
    auto avatarRow = [this] {
        return qobject_cast<QVChangePersonInfoPortaitCell *>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    };
    ASSERT_NE(avatarRow(), nullptr);
    EXPECT_EQ(avatarRow()->iconImage()->image().toImage(), Images::named(ImageNames::DefaultAvatar).toImage());

    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(QColor(20, 160, 90));
    UserDefaults::standard().setObject(AvatarUpload::jpegData(image, 90), AppKeys::kHeaderImage);
    profile->changePersonInfoView()->refreshView();
    // JPEG at quality 90 is lossy, so the check does not compare exact pixels. It only asks that
    // the centre pixel keep a green channel above 120; the fill colour has 160, and the default
    // avatar is expected to fail this test.
    EXPECT_TRUE(QTest::qWaitFor([&avatarRow] { return avatarRow() && avatarRow()->iconImage()->image().toImage().pixelColor(30, 30).green() > 120; }, 3000));
}

// Only the exact string "0" gives 女. "1", an empty string and even the text 女 all give 男.
TEST(ProfileValues, SexZeroIsAWomanAnythingElseAMan)
{
    EXPECT_EQ(QVChangePersonInfoView::sexText(QStringLiteral("0")), QStringLiteral("女"));
    EXPECT_EQ(QVChangePersonInfoView::sexText(QStringLiteral("1")), QStringLiteral("男"));
    EXPECT_EQ(QVChangePersonInfoView::sexText(QString()), QStringLiteral("男"));
    EXPECT_EQ(QVChangePersonInfoView::sexText(QStringLiteral("女")), QStringLiteral("男"));
}

struct MaskCase
{
    const char *name;
    const char *phone;
    const char *shown;
};

class PhoneMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

// Texts of up to seven characters come back unchanged. From eight characters on, everything except
// the first three and the last four becomes a star: 12345678 keeps 123 and 5678 with one star
// between them.
TEST_P(PhoneMaskTest, ThreeLeadingAndFourTrailingCharactersStay)
{
    EXPECT_EQ(QVChangePersonInfoView::maskedPhone(QString::fromUtf8(GetParam().phone)), QString::fromUtf8(GetParam().shown));
}

// The name of each case becomes the test's suffix, so it must be unique and usable as an
// identifier.
INSTANTIATE_TEST_SUITE_P(Lengths, PhoneMaskTest,
                         ::testing::Values(MaskCase{"Empty", "", ""}, MaskCase{"Six", "123456", "123456"},
                                           MaskCase{"Seven", "1234567", "1234567"}, MaskCase{"Eight", "12345678", "123*5678"},
                                           MaskCase{"Eleven", "13800138000", "138****8000"}),
                         [](const ::testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

struct RowCase
{
    const char *name;
    int section;
    const char *screen; // class name of the page pushed
    int type;           // the editor's type or the web page's type, -1 otherwise
};

class ProfileRowTest : public ProfileTest, public ::testing::WithParamInterface<RowCase>
{
};

// The test taps the row, waits until another page is on top, then compares that page's class name.
// The type field is checked only for the detail editor and the web page, so the -1 of the password
// and phone rows is never compared.
TEST_P(ProfileRowTest, EachRowOpensItsPage)
{
    const RowCase &c = GetParam();
    openProfile();
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, c.section)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() != profile.data(); }, 3000));
    ViewController *page = nav->topViewController();
    EXPECT_STREQ(page->metaObject()->className(), c.screen);
    if (auto *editor = qobject_cast<QVChangePersonInfoDetailViewController *>(page)) {
        EXPECT_EQ(editor->type(), c.type);
    }
    if (auto *web = qobject_cast<QVH5ViewController *>(page)) {
        EXPECT_EQ(web->h5Type(), c.type);
    }
}

// Sections 0 to 4 all open the same editor, with types 0 to 4. The address in section 5 opens a
// web page of type 3, so a type number only has meaning together with its page class.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileRowTest,
    ::testing::Values(RowCase{"Avatar", 0, "QVChangePersonInfoDetailViewController", 0},
                      RowCase{"NickName", 1, "QVChangePersonInfoDetailViewController", 1},
                      RowCase{"Birthday", 2, "QVChangePersonInfoDetailViewController", 2},
                      RowCase{"Sex", 3, "QVChangePersonInfoDetailViewController", 3},
                      RowCase{"Email", 4, "QVChangePersonInfoDetailViewController", 4},
                      RowCase{"AddressIsAWebPage", 5, "QVH5ViewController", 3},
                      RowCase{"Password", 6, "ChangePswdViewController", -1},
                      RowCase{"Phone", 7, "QVConfirmPhoneViewController", -1}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

// Two taps that must do nothing. One is on the spacer; the other is on the logout cell at x = 4,
// half-way down, which hits the cell but not its button. After 100 ms the profile is still on top
// and no alert is up.
TEST_F(ProfileTest, TheSpacerAndTheLogoutRowBesideItsButtonOpenNothing)
{
    openProfile();
    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 8)));
    TableViewCell *logoutRow = table()->cellForRowAtIndexPath(IndexPath::forRow(0, 9));
    ASSERT_NE(logoutRow, nullptr);
    driver->tapAt(logoutRow->mapTo(window.get(), QPoint(4, logoutRow->height() / 2)));
    QTest::qWait(100);
    EXPECT_EQ(nav->topViewController(), profile.data());
    EXPECT_EQ(Alert::topAlert(), nullptr);
}

// The reply is replaced before the page opens, so the first refresh on appearance brings the new
// nickname into row 1. The request carries SID-1 from the fixture's sign-in. Pushing the email
// editor and popping back without animation makes the page appear again, which has to send a
// second getUserInfo.
TEST_F(ProfileTest, EachAppearanceRefreshesTheUserAndTheRowsFollow)
{
    QJsonObject renamed = profileUser();
    renamed.insert(QStringLiteral("nickName"), QStringLiteral("沂蒙小王"));
    server.setReply(QStringLiteral("getUserInfo"), FakeServer::Reply::ok(renamed));
    openProfile();
    ASSERT_TRUE(QTest::qWaitFor([this] { return refreshCount() == 1; }, 3000));
    EXPECT_EQ(server.lastRequest().arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return driver->visibleRowTexts(table()).value(1).value(1) == QStringLiteral("沂蒙小王"); }, 3000));

    ASSERT_TRUE(driver->tapRow(table(), IndexPath::forRow(0, 4)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() != profile.data(); }, 3000));
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilTop(profile));
    EXPECT_TRUE(QTest::qWaitFor([this] { return refreshCount() == 2; }, 3000));
}

// The cancel path. The alert offers 取消 and 确定, and after 取消 the user is still signed in, the saved
// password is unchanged and the profile is on top.
TEST_F(ProfileTest, LogoutAsksFirstAndCancelKeepsEverything)
{
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("123456"));
    openProfile();
    ASSERT_NE(logoutButton(), nullptr);
    ASSERT_TRUE(driver->tap(logoutButton()));
    Alert *alert = Alert::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("是否确定退出？"));
    EXPECT_EQ(alert->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    screenshot(QStringLiteral("profile-logout-alert"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("取消")));
    QTest::qWait(50);
    EXPECT_TRUE(GlobalData::sharedInstance()->isSignedIn());
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), QStringLiteral("123456"));
    EXPECT_EQ(nav->topViewController(), profile.data());
    // The counts are equal only if every recorded request was a getUserInfo, so no logout request
    // went out.
    EXPECT_EQ(server.requests().size(), refreshCount());
}

// The logout's completion used to run in the page's view, which goes with the page: a slow
// answer never cleared the password, so the next start signed the user back in.
TEST_F(ProfileTest, ConfirmedLogoutSignsOutAtOnceAndTheRequestEndsAfterThePageHasGone)
{
    KeyChainStore::save(KeyChainStore::kUserPassword, QStringLiteral("123456"));
    UserDefaults::standard().setObject(QByteArray("jpeg"), AppKeys::kHeaderImage);
    QNetworkCookie session("sessionId", "SID-1");
    session.setDomain(QStringLiteral("127.0.0.1"));
    CookieStore::shared()->setCookie(session);
    int changeHeaderPosts = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("changeHeader_now"),
                                                    [&changeHeaderPosts](const Notification &) { ++changeHeaderPosts; });
    server.setReply(QStringLiteral("getUserLogout"), FakeServer::Reply::ok().heldUntilReleased());
    openProfile();
    // Waits for the page's refresh to end, so that the held logout is the only active request.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.activeCount() == 0; }, 3000));
    ASSERT_TRUE(driver->tap(logoutButton()));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));

    EXPECT_FALSE(GlobalData::sharedInstance()->selfInfo());
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kHeaderImage));
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword));
    EXPECT_EQ(PushService::shared().alias(), QStringLiteral("un_valid_Alias"));
    EXPECT_EQ(changeHeaderPosts, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !profile && nav->viewControllers().size() == 1; }, 3000)) << "the page goes at once";

    // lastRequestTo gives a record with an empty endpoint while no such request has been recorded,
    // so this waits until the logout has reached the server.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !lastRequestTo(QStringLiteral("getUserLogout")).endpoint.isEmpty(); }, 3000));
    EXPECT_EQ(lastRequestTo(QStringLiteral("getUserLogout")).arguments().value(QStringLiteral("sessionId")), QStringLiteral("SID-1"));
    // Only the session cookie set above exists. It has to stay until the held reply is released
    // and LogoutService has no running requests.
    EXPECT_EQ(CookieStore::shared()->cookies().size(), 1) << "the cookies wait for the request's end";
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([] { return LogoutService::shared()->runningRequests().isEmpty(); }, 3000));
    EXPECT_TRUE(CookieStore::shared()->cookies().isEmpty());
    EXPECT_FALSE(KeyChainStore::load(KeyChainStore::kUserPassword)) << "nothing left to sign in with at the next start";
}

// postPortrait answers with an imgUrl. uoloadIconNet sends the image as one file part named data
// with type image/jpeg. Once the request has finished, the signed-in user's imgUrl holds the
// returned address and the page stays on top.
TEST_F(ProfileTest, TheOlderServerUploadReloadsTheRowsAndKeepsTheUrl)
{
    server.setReply(QStringLiteral("postPortrait"),
                    FakeServer::Reply::ok(QJsonObject{{QStringLiteral("imgUrl"), QStringLiteral("https://img.example.com/pmq_sample.jpg")}}));
    openProfile();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    profile->uoloadIconNet(image);
    // The upload API object is checked before use because it may not exist until the upload
    // starts.
    ASSERT_TRUE(QTest::qWaitFor([this] { return profile->uploadFaceNetApi() && profile->uploadFaceNetApi()->requestOperation().isFinished(); }, 3000));
    const RecordedRequest sent = lastRequestTo(QStringLiteral("postPortrait"));
    EXPECT_EQ(sent.endpoint, QStringLiteral("postPortrait"));
    ASSERT_EQ(sent.files.size(), 1);
    EXPECT_EQ(sent.files.first().name, QStringLiteral("data"));
    EXPECT_EQ(sent.files.first().contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(GlobalData::sharedInstance()->selfInfo()->imgUrl(), QStringLiteral("https://img.example.com/pmq_sample.jpg"));
    EXPECT_EQ(nav->topViewController(), profile.data()) << "this copy reloads instead of going back";
}
