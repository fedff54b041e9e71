/*
 * Maps each H5PageType value to the web-page screen's per-page settings by switching or comparing
 * on the raw qint64. Any value outside the enum falls through to the defaults: an empty path and
 * title, no sharing, no bounce and no after-pay registration. The screen asks these functions
 * while it builds its bar, loads its page and shares it. None of them keeps any state between
 * calls.
 */
#include "core/H5PageType.h"

#include "platform/ImageNames.h"

namespace H5Page {

QString path(qint64 type)
{
    // The switch is on the raw number because the screen stores its type as a qint64, so each case
    // casts the enum back for the comparison.
    switch (type) {
    case qint64(H5PageType::Treasure):
        return QStringLiteral("/static/coinone/index.html");
    case qint64(H5PageType::Community):
        return QStringLiteral("/static/lebbs/index.html");
    case qint64(H5PageType::LuckyWheel):
        return QStringLiteral("/static/dial/index.html");
    case qint64(H5PageType::BindAddress):
        return QStringLiteral("/static/address/index.html");
    case qint64(H5PageType::PersonalLevel):
        return QStringLiteral("/static/experience/index.html");
    case qint64(H5PageType::MyPosts):
        return QStringLiteral("/static/lebbs/myTopic.html");
    default:
        return QString();
    }
}

QString title(qint64 type)
{
    switch (type) {
    case qint64(H5PageType::Treasure):
        return QStringLiteral("一元夺宝");
    case qint64(H5PageType::Community):
        return QStringLiteral("圈子");
    case qint64(H5PageType::LuckyWheel):
        return QStringLiteral("幸运大转盘");
    case qint64(H5PageType::BindAddress):
        return QStringLiteral("绑定地址");
    case qint64(H5PageType::PersonalLevel):
        return QStringLiteral("个人等级");
    case qint64(H5PageType::MyPosts):
        return QStringLiteral("我的帖子");
    default:
        return QString();
    }
}

// Written as an exclusion list, so an unknown type such as 7 still shows the button, which then
// does nothing because shares gives false for it.
bool showsShareButton(qint64 type)
{
    return type != qint64(H5PageType::LuckyWheel) && type != qint64(H5PageType::BindAddress)
        && type != qint64(H5PageType::PersonalLevel);
}

bool shares(qint64 type)
{
    return type == qint64(H5PageType::Treasure) || type == qint64(H5PageType::Community);
}

ShareContent shareContent(qint64 type)
{
    // The path here matches what path() gives for the same type.
    if (type == qint64(H5PageType::Treasure))
        return {QStringLiteral("保留本金\n骑士理应身经百战"), QStringLiteral("乐夺宝\n妙趣无穷"),
                ImageNames::name(ImageNames::ShareTreasure), QStringLiteral("/static/coinone/index.html")};
    if (type == qint64(H5PageType::Community))
        return {QStringLiteral("吐槽 分享 炫\n生活有圈子更有料!"), QStringLiteral("享圈子\n为你而生"),
                ImageNames::name(ImageNames::ShareCommunity), QStringLiteral("/static/lebbs/index.html")};
    // Any other type gets empty strings in all four fields.
    return {};
}

bool bouncesWithPullToReload(qint64 type)
{
    return type == qint64(H5PageType::Community);
}

bool registersAfterPay(qint64 type)
{
    return type == qint64(H5PageType::Treasure);
}

} // namespace H5Page
