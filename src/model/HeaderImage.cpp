/*
 * Keeps the user's avatar bytes in the user defaults, turns them into a picture with a default
 * fallback, and allows a write only for the signed-in user.
 */
#include "model/HeaderImage.h"

#include "core/AppKeys.h"
#include "core/DictionaryAdditional.h"
#include "model/GlobalData.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/UserDefaults.h"


QByteArray HeaderImage::data()
{
    return UserDefaults::standard().dataForKey(AppKeys::kHeaderImage);
}

QPixmap HeaderImage::pixmap()
{
    const QByteArray bytes = data();
    QPixmap picture;
    // Empty data skips decoding, and data that does not decode also falls back to the default
    // avatar.
    if (!bytes.isEmpty() && picture.loadFromData(bytes))
        return picture;
    return Images::named(ImageNames::DefaultAvatar);
}

bool HeaderImage::storeForUser(const QByteArray &jpeg, const QString &userName)
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // The user is read once and compared by user name, so data for a user who has since signed out
    // or been replaced is dropped.
    if (jpeg.isEmpty() || !isNonEmptyValue(userName) || !user || !GlobalData::sharedInstance()->isSignedIn()
        || user->userName() != userName)
        return false;
    UserDefaults::standard().setObject(jpeg, AppKeys::kHeaderImage);
    return true;
}

void HeaderImage::remove()
{
    UserDefaults::standard().removeObjectForKey(AppKeys::kHeaderImage);
    UserDefaults::standard().synchronize();
}
