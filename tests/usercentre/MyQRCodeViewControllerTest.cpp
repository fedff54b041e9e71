/*
 * Checks the invitation card screen. open merges the given user fields with a fixed user name,
 * signs that user in, pushes the controller and returns its card view. Tests check the card layout
 * on a 375-point screen and the name line for several nickname and sex combinations. They also
 * check that the generated QR picture decodes back to the invite link at several scales and fills
 * the registration screen's invite code field. Without an inviter id there is no picture and no
 * share; with one, share sends the link built from the code held at the tap. RegisteredSharing
 * resets the shared share service around a test.
 */
#include "UserCentreFixture.h"

#include "account/QVRegisterViewController.h"
#include "core/InviteLink.h"
#include "model/GlobalData.h"
#include "platform/ActionSheet.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/QrImage.h"
#include "platform/QrScanner.h"
#include "platform/Screen.h"
#include "platform/ShareService.h"
#include "usercentre/MyQRCodeView.h"
#include "usercentre/MyQRCodeViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <string>

namespace {

// Scope guard: it resets the process-wide share service, registers three platforms with a key and
// app id, and resets again on destruction, so registrations do not reach other tests.
struct RegisteredSharing
{
    RegisteredSharing()
    {
        ShareService::shared().reset();
        ShareService::shared().registerApp(QStringLiteral("key"),
                                           {ShareService::WeChatSession, ShareService::WeChatTimeline, ShareService::QQFriend},
                                           [](int, ShareService::Connection &c) { c.appId = QStringLiteral("id"); });
    }
    ~RegisteredSharing() { ShareService::shared().reset(); }
};

class QRCodeCardTest : public UserCentreFixture
{
protected:
    MyQRCodeView *open(const QJsonObject &fields)
    {
        // Works on a copy so that userName is always present; insert replaces any userName already
        // in fields.
        QJsonObject user = fields;
        user.insert(QStringLiteral("userName"), QStringLiteral("pmq_sample"));
        signIn(user);
        auto *screen = new MyQRCodeViewController;
        push(screen);
        return screen->myQRCodeView();
    }
    // The QR picture as the album would hold it: laid on white with a margin.
    static QImage onWhite(const QPixmap &qr)
    {
        const QImage code = qr.toImage();
        // The margin is one eighth of the width on each side. For example, a 720-pixel code
        // becomes a 900-pixel square photo, giving the scanner the white quiet zone that a QR code
        // needs.
        const int margin = code.width() / 8;
        QImage photo(code.width() + 2 * margin, code.height() + 2 * margin, QImage::Format_RGB32);
        photo.fill(Qt::white);
        QPainter painter(&photo);
        painter.drawImage(margin, margin, code);
        return photo;
    }
};

} // namespace

TEST_F(QRCodeCardTest, TheCardShowsNameCodeAndTheQrCodeWhereThePageSaysOnAPhoneScreen)
{
    MyQRCodeView *card = open({{QStringLiteral("nickName"), QStringLiteral("拼友小王")}, {QStringLiteral("sex"), QStringLiteral("1")},
                               {QStringLiteral("inviterID"), QStringLiteral("PMQ100001")}});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Screen::width(), 375);
    // The card is inset 16 points from each side: 16 + 343 + 16 = 375.
    EXPECT_EQ(card->card()->geometry(), QRect(16, 80, 343, 343));
    EXPECT_EQ(card->qrImageView()->geometry(), QRect(66, 91, 211, 211));
    EXPECT_EQ(card->avatar()->geometry(), QRect(16, 16, 60, 60));
    // The name text ends with a space, followed by the sex icon.
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("拼友小王 "));
    EXPECT_EQ(card->nameLabel()->imageNames(), QStringList{QStringLiteral("male")});
    EXPECT_EQ(card->codeLabel()->text(), QStringLiteral("邀请码:PMQ100001"));
    EXPECT_EQ(card->hintLabel()->text(), QStringLiteral("扫描上方二维码"));
    EXPECT_EQ(card->shareBtn()->text(), QStringLiteral("分享我的邀请码"));
    EXPECT_TRUE(card->shareBtn()->isEnabled());
    ASSERT_FALSE(card->qrImageView()->image().isNull());
    screenshot(QStringLiteral("invitation-card"));
}

struct NameCase
{
    const char *name;
    QJsonObject fields;
    const char *text;
    const char *icon;
};

// PrintTo gives gtest the case name to print for the parameter in failure output, instead of raw
// bytes.
void PrintTo(const NameCase &row, std::ostream *os)
{
    *os << row.name;
}

class NameLineTest : public QRCodeCardTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(NameLineTest, TheNicknameAndTheSexIcon)
{
    QJsonObject fields = GetParam().fields;
    fields.insert(QStringLiteral("inviterID"), QStringLiteral("PMQ100001"));
    MyQRCodeView *card = open(fields);
    EXPECT_EQ(card->nameLabel()->text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(card->nameLabel()->imageNames(), QStringList{QString::fromUtf8(GetParam().icon)});
    // Only the long case checks elision: the label keeps the start of the nickname and shows an
    // ellipsis.
    if (std::string(GetParam().name) == "longNickname") {
        const QString shown = card->nameLabel()->visibleText();
        EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("临沂"))) << "the start stays";
    }
    // One screenshot per case, named after it.
    screenshot(QStringLiteral("invitation-card-%1").arg(QString::fromUtf8(GetParam().name)));
}

// With no sex field the icon is male, the same as sex 1. Without a nickname the text is only the
// trailing space.
INSTANTIATE_TEST_SUITE_P(
    Table, NameLineTest,
    ::testing::Values(NameCase{"woman", {{QStringLiteral("nickName"), QStringLiteral("沂河边的小李")}, {QStringLiteral("sex"), QStringLiteral("0")}},
                               "沂河边的小李 ", "female"},
                      NameCase{"man", {{QStringLiteral("nickName"), QStringLiteral("拼友小王")}, {QStringLiteral("sex"), QStringLiteral("1")}},
                               "拼友小王 ", "male"},
                      NameCase{"noSex", {{QStringLiteral("nickName"), QStringLiteral("拼友小王")}}, "拼友小王 ", "male"},
                      NameCase{"noNickname", {{QStringLiteral("sex"), QStringLiteral("0")}}, " ", "female"},
                      NameCase{"longNickname",
                               {{QStringLiteral("nickName"), QStringLiteral("临沂兰山区沂蒙路上最爱吃煎饼卷大葱的拼友小王同学")},
                                {QStringLiteral("sex"), QStringLiteral("1")}},
                               "临沂兰山区沂蒙路上最爱吃煎饼卷大葱的拼友小王同学 ", "male"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ScaleCase
{
    const char *name;
    qreal scale;
    const char *code;
    const char *read;
};

void PrintTo(const ScaleCase &row, std::ostream *os)
{
    *os << row.name;
}

class QrReadBackTest : public QRCodeCardTest, public ::testing::WithParamInterface<ScaleCase>
{
};

// The card's picture, read by the scanner's reader, fills the registration screen's code.
TEST_P(QrReadBackTest, TheRegistrationScannerReadsTheCodeBack)
{
    const ScaleCase &row = GetParam();
    // The link that the card encodes for this code.
    const QString link = InviteLink::linkWithInviterID(QString::fromUtf8(row.code));
    const QImage logo = Images::named(ImageNames::LogoSmall).toImage();
    // The picture width is 360 times the scale; for example, scale 2 gives 720 pixels.
    const QImage qr = QrImage::imageForText(link, MyQRCodeView::kQrBitmapPoints, Qt::black, logo, row.scale);
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.width(), int(360 * row.scale));
    // Decodes the picture as an album photo would hold it, with a white margin.
    const std::optional<QString> text = QrScanner::decodeImage(onWhite(QPixmap::fromImage(qr)));
    ASSERT_TRUE(text.has_value()) << "at scale " << row.scale;
    EXPECT_EQ(*text, link);

    auto *registration = new QVRegisterViewController;
    push(registration);
    // Passes the decoded text straight to the registration screen, as its scanner would after a
    // read.
    registration->didFinshedScanning(text);
    auto *field = registration->view()->findChild<QLineEdit *>(QStringLiteral("inviteCodeTF"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString::fromUtf8(row.read));
}

// mixedCase expects the field in upper case, and followedByMore expects the code cut before the &,
// so the field shows the code taken from the link rather than the raw text.
INSTANTIATE_TEST_SUITE_P(Table, QrReadBackTest,
                         ::testing::Values(ScaleCase{"scale1", 1, "PMQ100001", "PMQ100001"}, ScaleCase{"scale2", 2, "PMQ100001", "PMQ100001"},
                                           ScaleCase{"scale3", 3, "PMQ100001", "PMQ100001"},
                                           ScaleCase{"mixedCase", 2, "PmQ10aB01", "PMQ10AB01"},
                                           ScaleCase{"followedByMore", 2, "PMQ100001&x=1", "PMQ100001"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QRCodeCardTest, NoTextNoPicture)
{
    // Empty text gives a null image, here at scale 2 and with no logo.
    EXPECT_TRUE(QrImage::imageForText(QString(), MyQRCodeView::kQrBitmapPoints, Qt::black, QImage(), 2).isNull());
}

// The code may be missing from the user's record: nothing to invite with, so nothing to scan or share.
TEST_F(QRCodeCardTest, WithoutAnInvitationCodeThereIsNoQrCodeAndNoShare)
{
    // Sharing is registered so that any share attempted here would be recorded and would fail the
    // last check.
    RegisteredSharing sharing;
    MyQRCodeView *card = open({{QStringLiteral("nickName"), QStringLiteral("拼友小王")}});
    EXPECT_TRUE(card->qrImageView()->image().isNull());
    EXPECT_FALSE(card->shareBtn()->isEnabled());
    // shareAction is called directly, past the disabled button, to check that the action itself
    // opens no sheet and shares nothing.
    card->shareAction();
    EXPECT_EQ(ActionSheet::topSheet(), nullptr);
    EXPECT_TRUE(ShareService::shared().shareRequests().isEmpty());
}

TEST_F(QRCodeCardTest, TheShareSheetListsThePlatformsAndSharesTheLinkOfTheCodeHeldAtTheTap)
{
    RegisteredSharing sharing;
    MyQRCodeView *card = open({{QStringLiteral("nickName"), QStringLiteral("拼友小王")}, {QStringLiteral("inviterID"), QStringLiteral("PMQ100001")}});
    // The code changes after the card was built: the next tap shares the new one.
    std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    user->setInviterID(QStringLiteral("PMQ200002"));
    GlobalData::sharedInstance()->setSelfInfo(user);

    ASSERT_TRUE(driver->tap(card->shareBtn()));
    ActionSheet *sheet = ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    // Only the first three titles are checked, in platform order.
    EXPECT_EQ(sheet->buttonTitles().mid(0, 3), (QStringList{QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("QQ好友")}));
    screenshot(QStringLiteral("invitation-share-sheet"));
    // Button 1 is the second platform, the timeline one.
    sheet->tapButton(1);
    // Waits for a request to that platform; the loop after it keeps the last such request.
    ASSERT_TRUE(ScreenDriver::spinUntil([] {
        for (const ShareService::ShareRequest &request : ShareService::shared().shareRequests()) {
            if (request.platform == ShareService::WeChatTimeline)
                return true;
        }
        return false;
    }));
    ShareService::ShareRequest shared;
    for (const ShareService::ShareRequest &request : ShareService::shared().shareRequests()) {
        if (request.platform == ShareService::WeChatTimeline)
            shared = request;
    }
    // The url comes from PMQ200002, the code set after the card was built, not the one it was
    // built with.
    EXPECT_EQ(shared.content.value("url").toString(), InviteLink::linkWithInviterID(QStringLiteral("PMQ200002")));
    EXPECT_EQ(shared.content.value("text").toString(), MyQRCodeView::kShareText);
    EXPECT_EQ(shared.content.value("title").toString(), MyQRCodeView::kShareTitle);
    EXPECT_EQ(shared.content.value("image").toStringList(), QStringList{QStringLiteral("logo")});
}
