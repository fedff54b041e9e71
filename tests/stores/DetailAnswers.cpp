/*
 * Builds the store and deal answers from recorded data, makes PNG bytes for picture requests, and
 * sets up a fixture whose fake-server handler answers from fields the test may change while a page
 * runs. The handler reads storeData, dealData, held and heldPictures while the test writes them,
 * so the handler and setInBothAnswers both take `mutex`. A test sets those fields, opens a page
 * with newPage, and reads what arrived through count and last. TearDown releases any reply still
 * held before the base fixture tears down.
 */
#include "DetailAnswers.h"

#include "support/RecordedAnswers.h"

#include "account/LoginViewController.h"
#include "platform/Telephone.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QBuffer>
#include <QImage>

namespace DetailAnswers {

QJsonObject deal(const QString &id)
{
    // Starts from the recorded deal 10011 and overwrites only commodityId, so deal("10012") is the
    // same deal under another id.
    QJsonObject data = Recorded::data(QStringLiteral("getCommodityDetailInfo"), QStringLiteral("deal-10011.json"));
    data.insert(QStringLiteral("commodityId"), id);
    return data;
}

QJsonObject rating(const QString &nickName, const QString &star, const QString &content)
{
    // The fixed time keeps every rating built here identical apart from name, star and comment.
    return QJsonObject{{QStringLiteral("nickName"), nickName},
                       {QStringLiteral("star"), star},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("time"), QStringLiteral("2016-08-01 12:00")}};
}

QJsonObject store()
{
    return Recorded::data(QStringLiteral("getStoreDetailInfo"), QStringLiteral("store-1001.json"));
}

QByteArray png(int width, int height)
{
    // A solid fill gives a picture that differs from others only in its pixel size.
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
    // Checks run in order: the two detail endpoints, the two toggles, then any /static/ path.
    // Anything else gets a plain ok reply. Whatever the reply, an endpoint listed in `held` is
    // removed on its first match, so only its next answer waits for server.release().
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
            // A path missing from `pictures` gets a 404, still labelled image/png by the next
            // line.
            reply = pictures.contains(request.path) ? FakeServer::Reply::raw(pictures.value(request.path)) : FakeServer::Reply::httpStatus(404);
            reply.contentType = "image/png";
            // A held picture returns here, before the endpoint check below is reached.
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
    // A reply still held is let go before Telephone and the base fixture are torn down.
    server.release();
    Telephone::shared().reset();
    StoreScreenFixture::TearDown();
}

int DetailPageFixture::count(const QString &endpoint) const
{
    return int(server.requestsTo(endpoint).size());
}

RecordedRequest DetailPageFixture::last(const QString &endpoint) const
{
    const QList<RecordedRequest> found = server.requestsTo(endpoint);
    // An empty RecordedRequest stands for "none arrived", so a test can compare its fields without
    // checking first.
    return found.isEmpty() ? RecordedRequest() : found.last();
}

bool DetailPageFixture::loginShown() const
{
    return ScreenDriver::waitUntil([this] { return qobject_cast<LoginViewController *>(driver->topViewController()) != nullptr; });
}

void DetailPageFixture::setInBothAnswers(const QString &key, const QString &value)
{
    std::lock_guard<std::mutex> lock(mutex);
    // storeData and dealData are QJsonValues, so each one is copied out as an object, changed and
    // written back. A value that is not an object becomes an object holding only `key`.
    for (QJsonValue *data : {&storeData, &dealData}) {
        QJsonObject object = data->toObject();
        object.insert(key, value);
        *data = object;
    }
}

BaseViewController *DetailPageFixture::newPage(bool store)
{
    if (store)
        return new QVRStoreDetailViewController(QStringLiteral("1001"), QString());
    return new QVActivitiesViewController(QStringLiteral("10011"), QString(), QStringLiteral("1"));
}

QString DetailPageFixture::detailEndpoint(bool store)
{
    return store ? QStringLiteral("getStoreDetailInfo") : QStringLiteral("getCommodityDetailInfo");
}

DetailNavView *DetailPageFixture::barOf(const ViewController *page)
{
    // Only the two detail page types give a DetailNavView. Any other screen, or nullptr, gives
    // nullptr.
    if (auto *store = qobject_cast<const QVRStoreDetailViewController *>(page))
        return store->navView();
    if (auto *deal = qobject_cast<const QVActivitiesViewController *>(page))
        return deal->navView();
    return nullptr;
}
