/*
 * Checks QrScanner::decodeImage against pictures made by makeQrCodeImage. An invite link and mixed
 * Chinese-and-ASCII text must decode back unchanged, while a blank white picture and a null image
 * must yield an empty optional.
 */
#include "QrCodeImage.h"

#include "core/InviteLink.h"
#include "platform/QrScanner.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(QrScannerTest, ReadsBackAnInvitationPictureMadeWithQrencode)
{
    const QString link = InviteLink::linkWithInviterID(QStringLiteral("AB12CD"));
    const QImage picture = makeQrCodeImage(link);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(QrScanner::decodeImage(picture), link);
}

TEST(QrScannerTest, ChineseTextRoundTrips)
{
    const QString text = QStringLiteral("邀请码 inviteID=好友");
    // A module size of 6 instead of the default 8 makes a smaller code that must still decode.
    EXPECT_EQ(QrScanner::decodeImage(makeQrCodeImage(text, 6)), text);
}

TEST(QrScannerTest, PictureWithoutACodeGivesNothing)
{
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_FALSE(QrScanner::decodeImage(blank).has_value());
    EXPECT_FALSE(QrScanner::decodeImage(QImage()).has_value());
}

} // namespace
