/*
 * Implements the order list fixture: a factory for sample orders, the per-test start and teardown
 * of the client, session and fake server, and helpers that read the recorded requests. The
 * server's handler routes every request through reply, which serves list pages and the current
 * detail object.
 */
#include "OrderListFixture.h"

#include "support/AllAnswered.h"
#include "support/FreshClient.h"

#include "account/LoginViewController.h"
#include "common/PagedListController.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/NetworkAgent.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/LoadMoreFooter.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>

QJsonObject OrderListFixture::order(int index)
{
    // The index plus one is padded to eight digits after the fixed prefix, so index 0 ends in
    // 00000001. Even indexes are type 1, odd ones are type 2, and status cycles from 1 to 4.
    const QString n = QString::number(index + 1);
    const bool deal = index % 2 == 0;
    return {{QStringLiteral("orderId"), QStringLiteral("20161001%1").arg(index + 1, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("orderType"), deal ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("status"), QString::number(index % 4 + 1)},
            {QStringLiteral("storeId"), QStringLiteral("1001")},
            {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
            {QStringLiteral("orderName"), QStringLiteral("老沂蒙火锅双人套餐%1").arg(n)},
            {QStringLiteral("name"), QStringLiteral("老沂蒙火锅双人套餐%1").arg(n)},
            {QStringLiteral("imageURL"), QString()},
            {QStringLiteral("price"), QStringLiteral("9.90")},
            {QStringLiteral("number"), QStringLiteral("1")}};
}

void OrderListFixture::SetUp()
{
    FreshClient::startAt(server.baseUrl());
    LoginViewController::registerAsLoginScreen();
    // SID-1 is the session id that the detail requests are checked to carry.
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{
        {QStringLiteral("sessionId"), QStringLiteral("SID-1")}, {QStringLiteral("userName"), QStringLiteral("pmq_sample")}}));
    m_detail = order(0);
    m_detail.insert(QStringLiteral("promotionCode"), QStringLiteral("618204739251"));
    // The handler is set before the stack is built, so any request the first screen sends is
    // answered by reply.
    server.setHandler([this](const RecordedRequest &request) { return reply(request); });

    buildStack(QStringLiteral("个人中心"));
}

void OrderListFixture::TearDown()
{
    // What a test's handler reads is the fixture's: no call of it may outlive the test.
    server.setHandler({});
    // Held answers are released before the wait, or the wait for all answers could not end.
    server.release();
    EXPECT_TRUE(waitUntilAllAnswered());
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    tearDownStack();
    NetworkAgent::shared().manager()->clearConnectionCache();
    QApplication::processEvents();
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    AppSettings::shared().reload();
}

void OrderListFixture::setDetail(const QJsonObject &detail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_detail = detail;
}

FakeServer::Reply OrderListFixture::reply(const RecordedRequest &request)
{
    const Answer answer = server.takeAnswer(request.endpoint).value_or(Answer());
    FakeServer::Reply ok = FakeServer::Reply::ok(QJsonObject());
    if (request.endpoint == QLatin1String("getMyPosts")) {
        // A missing or zero page is read as page 1. Page p with answer.rows r returns orders (p -
        // 1) * 10 to (p - 1) * 10 + r - 1, so page 2 with 3 rows gives orders 10 to 12.
        const int page = std::max(1, request.arguments().value(QStringLiteral("page")).toInt());
        QJsonArray list;
        for (int i = 0; i < answer.rows; ++i)
            list.append(order((page - 1) * 10 + i));
        ok = FakeServer::Reply::ok(QJsonObject{{QStringLiteral("dataList"), list}});
    } else if (request.endpoint == QLatin1String("getOrderDetail")) {
        // Uses the same mutex as setDetail, since a test may swap the detail while a request is
        // being answered.
        std::lock_guard<std::mutex> lock(m_mutex);
        ok = FakeServer::Reply::ok(m_detail);
    }
    return answer.answered(ok);
}

QList<int> OrderListFixture::pagesAsked() const
{
    QList<int> pages;
    // Pages are listed in request order, and a request without a page argument counts as 0.
    for (const RecordedRequest &request : requestsTo(QStringLiteral("getMyPosts")))
        pages << request.arguments().value(QStringLiteral("page")).toInt();
    return pages;
}

bool OrderListFixture::settled(int count, PagedListController *list) const
{
    // Waits up to 5000 ms for at least count list requests, a live list that is not loading, and
    // no running call.
    return ScreenDriver::waitUntil(
        [this, count, list] {
            return requestsTo(QStringLiteral("getMyPosts")).size() >= count && list && !list->isLoading()
                && BaseNetApi::runningCount() == 0;
        },
        5000);
}
