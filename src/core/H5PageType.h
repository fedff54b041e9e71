#pragma once

#include <QString>
#include <QtGlobal>

// The server-hosted pages the web-page screen shows.
enum class H5PageType : qint64 {
    Treasure = 0,      // one-yuan treasure
    Community = 1,     // community
    LuckyWheel = 2,    // lucky wheel
    BindAddress = 3,   // bind address
    PersonalLevel = 4, // personal level
    MyPosts = 5,       // my posts
};

// What each page type means to the screen: where the page lives, its first title, its share
// button and sharing text, and how it scrolls. Any other value gives the bare web host, no title,
// a share button that does nothing and no bounce.
namespace H5Page {

// What a page shares.
struct ShareContent
{
    QString text;
    QString title;
    QString imageName;
    QString path;
};

// The page path under the web host ("" for an unknown type).
QString path(qint64 type);
// The title shown until the page gives its own ("" for an unknown type).
QString title(qint64 type);
// Whether the bar shows the share button.
bool showsShareButton(qint64 type);
// Whether the share button shares (the treasure and community pages).
bool shares(qint64 type);
// The share contents of a sharing page (empty otherwise).
ShareContent shareContent(qint64 type);
// Whether the page bounces and reloads when pulled down, on a white background (community).
bool bouncesWithPullToReload(qint64 type);
// Whether the screen becomes the page to return to after paying (treasure).
bool registersAfterPay(qint64 type);

} // namespace H5Page
