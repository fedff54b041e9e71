#pragma once

#include "support/FakeServer.h"
#include "support/ScreenDriver.h"

#include "core/AppServices.h"
#include "discovery/NearbyViewController.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

class QLineEdit;
class NearbyView;
class TableView;

// Hands keywords to the nearby tab as the application delegate does once the tab is loaded.
class NearbyServices : public AppServices
{
public:
    NearbyServices() { AppServices::setShared(this); }
    ~NearbyServices() override { AppServices::setShared(nullptr); }
    void changeToNearWithType(const QString &type) override;
    void changeToNearWithKey(const QString &key) override;
    void postPaySuccessNotiDelay(const QString &) override {}
    QString successOrderID() const override { return {}; }
    void setSuccessOrderID(const QString &) override {}

    QPointer<NearbyViewController> nearby;
    QStringList keys;
};

// The nearby tab on its navigation stack in a phone window, its searches sent to a fake server
// that answers every search with a page of ten stores of 临沂市, no known position, nobody
// signed in and "select_city" 临沂市.
class NearbyFixture : public ::testing::Test
{
public:
    // A store record as the server sends it.
    static QJsonObject store(const QString &id, const QString &name);
    // A correct answer holding the stores `first` to `first + count - 1`.
    static FakeServer::Reply page(int count, int first = 1001);

    void SetUp() override;
    void TearDown() override;

    // Shows a new nearby tab and waits until its first search arrived.
    void showNearby();
    // The searches received ("getTypeSearchList" and "getSearchList"), oldest first.
    QList<RecordedRequest> searches() const;
    // Waits until `count` searches arrived in all.
    bool waitForSearches(int count) const;
    // Waits until the list holds `rows` stores and no search is on its way.
    bool waitForRows(int rows) const;

    // Counts the login screens presented from now on in `logins` (the factory goes at tear-down).
    void countLogins();

    NearbyView *view() const;
    TableView *table() const;
    QLineEdit *field() const;

    FakeServer server;
    NearbyServices services;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    QPointer<NearbyViewController> nearby;
    std::unique_ptr<ScreenDriver> driver;
    int logins = 0;
};
