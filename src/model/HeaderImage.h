#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

// The signed-in user's avatar as the phone keeps it: JPEG data in the user default
// "headerImage_now", shown by the personal tab and the profile, written after a sign-in and an
// avatar upload, removed at logout. GUI thread only.
class HeaderImage
{
public:
    // The kept data (empty when none).
    [[nodiscard]] static QByteArray data();
    // The kept avatar as a picture, or the built-in default when none is kept or it cannot be read.
    [[nodiscard]] static QPixmap pixmap();
    // Keeps `jpeg` as the avatar, only while the user named `userName` is signed in (an upload or
    // download that ends after a change of user keeps nothing); whether it was kept.
    static bool storeForUser(const QByteArray &jpeg, const QString &userName);
    // Removes the kept avatar and writes the defaults out.
    static void remove();

    HeaderImage() = delete;
};
