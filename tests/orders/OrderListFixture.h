#pragma once

#include "support/PhoneStackFixture.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <mutex>

class PagedListController;
class TableView;

// The order screens of a signed-in user against a fake server that answers each page of
// "getMyPosts" with ten numbered orders (status and kind cycling through every case), an
// order's detail with a deal or store order, and a refund with success, unless a test queued
// what the next request of an endpoint gets (server.queueAnswer).
class OrderListFixture : public PhoneStackFixture
{
public:
    using Answer = FakeServer::Answer;

    // Order `index` (from 0) of the numbered pages: status "1", "2", "3", "4" and kind "1", "2" in turn.
    static QJsonObject order(int index);

protected:
    void SetUp() override;
    void TearDown() override;

    // What "getOrderDetail" answers from now on (the "data" object).
    void setDetail(const QJsonObject &detail);
    // The "page" of every request to "getMyPosts", in order.
    QList<int> pagesAsked() const;
    // Waits until "getMyPosts" has had `count` requests and `list` has none in flight.
    bool settled(int count, PagedListController *list) const;
private:
    FakeServer::Reply reply(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    QJsonObject m_detail;
};
