#pragma once

#include "UserCentreFixture.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <deque>
#include <map>
#include <mutex>

class BaseViewController;
class PagedListController;
class TableView;

// The user centre's own lists (messages, ratings, favourite stores and deals) against a fake
// server that answers every page with ten numbered records unless a test scripted what the
// next page of an endpoint gets.
class OwnListsFixture : public UserCentreFixture
{
public:
    // What the server answers to one page.
    struct Answer
    {
        enum Kind { Rows, Refused, Transport, Expired, Held } kind = Rows;
        int rows = 10;
        // Members of "data" sent beside "dataList" (a list's counts).
        QJsonObject fields = {};

        static Answer page(int rows) { return {Rows, rows}; }
        static Answer empty() { return {Rows, 0}; }
        static Answer refused() { return {Refused, 0}; }
        static Answer transport() { return {Transport, 0}; }
        static Answer expired() { return {Expired, 0}; }
        // `rows` records (ten by default), answered only once the server is released.
        static Answer held(int rows = 10) { return {Held, rows}; }
        // The same answer with `more` members in its "data".
        Answer with(const QJsonObject &more) const
        {
            Answer answer = *this;
            for (auto it = more.begin(); it != more.end(); ++it)
                answer.fields.insert(it.key(), it.value());
            return answer;
        }
    };

protected:
    void SetUp() override;

    // The next page asked of `endpoint` gets `answer`; later ones get theirs in order.
    void script(const QString &endpoint, const Answer &answer);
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
    // Waits until `count` answers are held, then lets them go; whether they were all held.
    bool releaseHeld(int count);
    // Scrolls `table` to its end once it is at rest, where its footer loads; whether it began loading.
    bool loadMore(TableView *table);

private:
    FakeServer::Reply reply(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    std::map<QString, std::deque<Answer>> m_script;
    std::map<QString, int> m_served;
};
