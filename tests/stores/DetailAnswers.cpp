#include "DetailAnswers.h"

#include "account/LoginViewController.h"
#include "platform/Telephone.h"

#include <QBuffer>
#include <QImage>

namespace DetailAnswers {

QJsonObject deal(const QString &id)
{
    return QJsonObject{{QStringLiteral("commodityId"), id},
                       {QStringLiteral("name"), QStringLiteral("老沂蒙火锅双人套餐")},
                       {QStringLiteral("content"), QStringLiteral("周一至周日可用，无需预约")},
                       {QStringLiteral("storeId"), QStringLiteral("1001")},
                       {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
                       {QStringLiteral("favorite"), QStringLiteral("1")},
                       {QStringLiteral("storePhone"), QStringLiteral("0539-8100100")},
                       {QStringLiteral("storeAddress"), QStringLiteral("临沂市沂蒙路10号")},
                       {QStringLiteral("imageURL"), QString()},
                       {QStringLiteral("nowPrice"), QStringLiteral("9.9")},
                       {QStringLiteral("price"), QStringLiteral("15.8")},
                       {QStringLiteral("num"), QStringLiteral("37")},
                       {QStringLiteral("firstPrice"), QStringLiteral("5.0")},
                       {QStringLiteral("isFirst"), QStringLiteral("0")},
                       {QStringLiteral("hasImage"), QStringLiteral("1")},
                       {QStringLiteral("date"), QStringLiteral("2016-01-01至2026-12-31")},
                       {QStringLiteral("time"), QStringLiteral("10:00-22:00")}};
}

QJsonObject rating(const QString &nickName, const QString &star, const QString &content)
{
    return QJsonObject{{QStringLiteral("nickName"), nickName},
                       {QStringLiteral("star"), star},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("time"), QStringLiteral("2016-08-01 12:00")}};
}

QJsonObject store()
{
    QJsonObject second = deal(QStringLiteral("10012"));
    second.insert(QStringLiteral("name"), QStringLiteral("老沂蒙火锅单人体验"));
    second.insert(QStringLiteral("nowPrice"), QStringLiteral("68"));
    second.insert(QStringLiteral("firstPrice"), QStringLiteral("34.0"));
    second.insert(QStringLiteral("price"), QStringLiteral("108.8"));
    return QJsonObject{
        {QStringLiteral("storeId"), QStringLiteral("1001")},
        {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
        {QStringLiteral("imageURL"), QStringLiteral("http://127.0.0.1:1/a.jpg|http://127.0.0.1:1/b.jpg|http://127.0.0.1:1/c.jpg")},
        {QStringLiteral("address"), QStringLiteral("临沂市沂蒙路10号")},
        {QStringLiteral("time"), QStringLiteral("09:00-22:00")},
        {QStringLiteral("phone"), QStringLiteral("0539-8100100")},
        {QStringLiteral("favorite"), QStringLiteral("1")},
        {QStringLiteral("price"), QStringLiteral("88")},
        {QStringLiteral("num"), QStringLiteral("1873")},
        {QStringLiteral("starNum"), QStringLiteral("65")},
        {QStringLiteral("isFirst"), QStringLiteral("0")},
        {QStringLiteral("coordinate"), QStringLiteral("118.355907,35.052068")},
        {QStringLiteral("commodityList"), QJsonArray{deal(), second}},
        {QStringLiteral("dataList"), QJsonArray{rating(QStringLiteral("拼友0"), QStringLiteral("5"), QStringLiteral("味道不错，环境也好")),
                                                rating(QStringLiteral("拼友1"), QStringLiteral("4"), QString())}}};
}

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 90, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace DetailAnswers

void DetailPageFixture::SetUp()
{
    StoreScreenFixture::SetUp();
    Telephone::shared().reset();
    storeData = DetailAnswers::store();
    dealData = DetailAnswers::deal();
    server.setHandler([this](const RecordedRequest &request) {
        std::lock_guard<std::mutex> lock(mutex);
        FakeServer::Reply reply = FakeServer::Reply::ok();
        const QString endpoint = request.endpoint;
        if (endpoint == QLatin1String("getStoreDetailInfo"))
            reply = FakeServer::Reply::envelope(storeSuccess, QString(), storeData);
        else if (endpoint == QLatin1String("getCommodityDetailInfo"))
            reply = FakeServer::Reply::envelope(dealSuccess, QString(), dealData);
        else if (endpoint == QLatin1String("postBookmark") || endpoint == QLatin1String("postCollectCommodity"))
            reply = toggleReply;
        else if (request.path.startsWith(QLatin1String("/static/"))) {
            reply = pictures.contains(request.path) ? FakeServer::Reply::raw(pictures.value(request.path)) : FakeServer::Reply::httpStatus(404);
            reply.contentType = "image/png";
            if (heldPictures.removeOne(request.path))
                return reply.heldUntilReleased();
        }
        if (held.removeOne(endpoint))
            return reply.heldUntilReleased();
        return reply;
    });
}

void DetailPageFixture::TearDown()
{
    server.release();
    Telephone::shared().reset();
    StoreScreenFixture::TearDown();
}

int DetailPageFixture::count(const QString &endpoint) const
{
    int n = 0;
    for (const RecordedRequest &request : server.requests())
        n += request.endpoint == endpoint ? 1 : 0;
    return n;
}

RecordedRequest DetailPageFixture::last(const QString &endpoint) const
{
    RecordedRequest found;
    for (const RecordedRequest &request : server.requests()) {
        if (request.endpoint == endpoint)
            found = request;
    }
    return found;
}

bool DetailPageFixture::loginShown() const
{
    return ScreenDriver::waitUntil([this] { return qobject_cast<LoginViewController *>(driver->topViewController()) != nullptr; });
}
