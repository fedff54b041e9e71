/*
 * Serves the user centre's paged lists from a fake server. Each request to an endpoint gets the
 * Answer queued for that endpoint, or a default-built Answer when none is queued, and its rows are
 * filled with made-up records numbered from the page asked for. SetUp signs a user in and then
 * installs the handler, so any list a test opens has a session. The helpers read the server's
 * request log by endpoint: the page argument of each request, how many requests there were, and a
 * wait for a list to finish loading. placeholderShown looks at the screen's full-screen overlays.
 */
#include "OwnListsFixture.h"

#include "common/PagedListController.h"
#include "core/BaseViewController.h"
#include "net/BaseNetApi.h"
#include "platform/LoadMoreFooter.h"
#include "platform/TableView.h"

#include <QJsonArray>

void OwnListsFixture::SetUp()
{
    UserCentreFixture::SetUp();
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_sample")}});
    // From here on every request goes through reply(). The lambda captures this, so the handler is
    // tied to the fixture's lifetime.
    server.setHandler([this](const RecordedRequest &request) { return reply(request); });
}

// Builds a record from the index alone, so a test can predict any row. The fields depend on the
// endpoint, and any endpoint not matched below gets the favourite-deal shape.
QJsonObject OwnListsFixture::record(const QString &endpoint, int index)
{
    // Displayed numbers start at 1: index 0 gives "1" and index 12 gives "13".
    const QString n = QString::number(index + 1);
    // The minutes are index % 60, padded to two digits, so index 65 gives ":05". isRead
    // alternates: odd indices give "1" and even ones give "0".
    if (endpoint == QLatin1String("getMyMessage"))
        return {{QStringLiteral("contact"), QStringLiteral("消息%1").arg(n)},
                {QStringLiteral("time"), QStringLiteral("2016-09-28 10:%1").arg(index % 60, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("content"), QStringLiteral("第%1条消息：您的订单已完成消费。").arg(n)},
                {QStringLiteral("isRead"), index % 2 ? QStringLiteral("1") : QStringLiteral("0")}};
    // storeId cycles through 1001..1050, so index 50 reuses 1001.
    if (endpoint == QLatin1String("getMyRemark"))
        return {{QStringLiteral("storeId"), QString::number(1001 + index % 50)},
                {QStringLiteral("storeName"), QStringLiteral("点评店铺%1").arg(n)},
                {QStringLiteral("star"), QStringLiteral("4")},
                {QStringLiteral("content"), QStringLiteral("第%1条点评：味道不错，环境也好。").arg(n)},
                {QStringLiteral("time"), QStringLiteral("2016-09-20 19:30")}};
    // The day is 1 + index % 28, padded, so index 30 gives "03". The price grows by 100 per
    // record, so index 2 gives "300".
    if (endpoint == QLatin1String("getTopUpListForUser"))
        return {{QStringLiteral("time"), QStringLiteral("2024-06-%1 12:00").arg(1 + index % 28, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("status"), QStringLiteral("充值")},
                {QStringLiteral("price"), QString::number(100 * (index + 1))},
                {QStringLiteral("comment"), QStringLiteral("微信支付充值")},
                {QStringLiteral("nickName"), QStringLiteral("好友%1").arg(n)}};
    // Both contact endpoints share one shape. The phone ends in the index padded to four digits,
    // so index 7 gives "13905390007".
    if (endpoint == QLatin1String("getMyContacts") || endpoint == QLatin1String("getIndirectContacts"))
        return {{QStringLiteral("name"), QStringLiteral("人脉%1").arg(n)},
                {QStringLiteral("phone"), QStringLiteral("1390539%1").arg(index, 4, 10, QLatin1Char('0'))},
                {QStringLiteral("time"), QStringLiteral("2016-09-%1 10:00").arg(1 + index % 28, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("num"), QString::number(index % 3)},
                {QStringLiteral("imgUrl"), QString()}};
    // Unlike ratings, storeId here is 1001 + index with no wrap-around.
    if (endpoint == QLatin1String("getMyFavorite"))
        return {{QStringLiteral("storeId"), QString::number(1001 + index)},
                {QStringLiteral("storeName"), QStringLiteral("收藏店铺%1").arg(n)},
                {QStringLiteral("imageURL"), QString()},
                {QStringLiteral("num"), QStringLiteral("120")},
                {QStringLiteral("price"), QStringLiteral("88")},
                {QStringLiteral("star"), QStringLiteral("4")},
                {QStringLiteral("mark"), QStringLiteral("36")},
                {QStringLiteral("favorite"), QStringLiteral("0")}};
    // Fallback shape, used for getMyCommodityFavorite and any other endpoint.
    return {{QStringLiteral("commodityId"), QString::number(10011 + index)},
            {QStringLiteral("name"), QStringLiteral("收藏活动%1").arg(n)},
            {QStringLiteral("imageURL"), QString()},
            {QStringLiteral("nowPrice"), QStringLiteral("9.9")},
            {QStringLiteral("price"), QStringLiteral("15.8")},
            {QStringLiteral("firstPrice"), QStringLiteral("5.0")},
            {QStringLiteral("num"), QStringLiteral("37")},
            {QStringLiteral("isFirst"), QStringLiteral("0")},
            {QStringLiteral("favorite"), QStringLiteral("0")}};
}

FakeServer::Reply OwnListsFixture::reply(const RecordedRequest &request)
{
    // takeAnswer yields an optional. When it yields nothing, a default-built Answer decides the
    // rows.
    const Answer answer = server.takeAnswer(request.endpoint).value_or(Answer());
    // Records are numbered by the page asked for, as a server's pages are.
    const int page = std::max(1, request.arguments().value(QStringLiteral("page")).toInt());
    QJsonArray list;
    // Page p with r rows gets indices (p-1)*10 to (p-1)*10+r-1. For example, page 3 with ten rows
    // shows records 21 to 30. The stride stays 10 whatever r is.
    for (int i = 0; i < answer.rows; ++i)
        list.append(record(request.endpoint, (page - 1) * 10 + i));
    // The Answer's own fields are kept, and dataList is set over them.
    QJsonObject data = answer.fields;
    data.insert(QStringLiteral("dataList"), list);
    // The ok reply is handed to the Answer's answered, whose result is what the server sends.
    return answer.answered(FakeServer::Reply::ok(data));
}

// Reads the recorded log. A request with no page argument shows as 0 here, although reply served
// it as page 1.
QList<int> OwnListsFixture::pagesAsked(const QString &endpoint) const
{
    QList<int> pages;
    for (const RecordedRequest &request : server.requestsTo(endpoint))
        pages << request.arguments().value(QStringLiteral("page")).toInt();
    return pages;
}

int OwnListsFixture::requestsTo(const QString &endpoint) const
{
    return int(pagesAsked(endpoint).size());
}

bool OwnListsFixture::settled(const QString &endpoint, int count, PagedListController *list) const
{
    // Returns false when the 5000 limit passes first; callers wrap it in ASSERT_TRUE.
    return ScreenDriver::waitUntil(
        [this, endpoint, count, list] {
            // All four conditions must hold together: enough requests seen, a list to look at, the
            // list not loading, and no network call running.
            return requestsTo(endpoint) >= count && list && !list->isLoading() && BaseNetApi::runningCount() == 0;
        },
        5000);
}

bool OwnListsFixture::placeholderShown(BaseViewController *screen)
{
    // Either the no-data image or the no-network image counts. A null screen, or one with neither
    // image, gives false.
    return screen && ((screen->noDataImage() && screen->noDataImage()->isVisible())
                      || (screen->noNetWorkingImage() && screen->noNetWorkingImage()->isVisible()));
}
