#pragma once

#include "StoreScreenFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <mutex>

class BaseViewController;
class DetailNavView;
class ViewController;

// Answers of the store and deal pages as the server sends them (the store and the deal recorded
// under tests/data), and a fixture whose fake server answers the store, deal and favourite
// requests from what the test holds.
namespace DetailAnswers {

// A deal of store 1001 (price 9.9, first-order price 5.0, list price 15.8).
QJsonObject deal(const QString &id = QStringLiteral("10011"));
// Store 1001 with two deals, three pictures and its opening hours.
QJsonObject store();
// A rating; an empty comment gives a row of the bare height.
QJsonObject rating(const QString &nickName, const QString &star, const QString &content);
// A PNG picture of the given pixel size.
QByteArray png(int width, int height);

} // namespace DetailAnswers

// A phone window on a fake server that answers "getStoreDetailInfo" with `storeData`,
// "getCommodityDetailInfo" with `dealData` and both toggles with `toggleReply`, holding any of
// them while asked to.
class DetailPageFixture : public StoreScreenFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // How many requests of `endpoint` arrived.
    int count(const QString &endpoint) const;
    // The last request of `endpoint`.
    RecordedRequest last(const QString &endpoint) const;
    // Whether the login screen is on top (waiting a little).
    bool loginShown() const;
    // Sets `key` to `value` in what the store's and the deal's answers send from now on.
    void setInBothAnswers(const QString &key, const QString &value);

    // A new store page (store 1001) or deal page (deal 10011), as a list opens them.
    static BaseViewController *newPage(bool store);
    // The endpoint that loads the store page or the deal page.
    static QString detailEndpoint(bool store);
    // The own bar of a store or deal page, nullptr for any other screen.
    static DetailNavView *barOf(const ViewController *page);

    std::mutex mutex;
    QJsonValue storeData;
    QJsonValue dealData;
    // "success" of the two answers ("0" unless set).
    QString storeSuccess = QStringLiteral("0");
    QString dealSuccess = QStringLiteral("0");
    FakeServer::Reply toggleReply = FakeServer::Reply::ok();
    // Endpoints whose next answer waits for server.release().
    QStringList held;
    // Pictures by path ("/static/…"), answered as PNG; a missing one gets a 404.
    QMap<QString, QByteArray> pictures;
    QStringList heldPictures;
};
