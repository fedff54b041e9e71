#pragma once

#include "UserCentreFixture.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>


class BaseViewController;
class PagedListController;
class TableView;

// The user centre's own lists (messages, ratings, favourite stores and deals) against a fake
// server that answers every page with ten numbered records unless a test queued what the
// next page of an endpoint gets (server.queueAnswer).
class OwnListsFixture : public UserCentreFixture
{
public:
    using Answer = FakeServer::Answer;

protected:
    void SetUp() override;

    // Record `index` (from 0) of an endpoint's numbered records, as the server sends it.
    static QJsonObject record(const QString &endpoint, int index);
    // The "page" of every request sent to `endpoint`, in order.
    QList<int> pagesAsked(const QString &endpoint) const;
    // How many requests went to `endpoint`.
    int requestsTo(const QString &endpoint) const;
    // Waits until `endpoint` has had `count` requests and `list` holds no request in flight.
    bool settled(const QString &endpoint, int count, PagedListController *list) const;
    // Whether either full-screen placeholder lies over `screen`.
    static bool placeholderShown(BaseViewController *screen);

private:
    FakeServer::Reply reply(const RecordedRequest &request);
};
