#pragma once

#include "support/FakeServer.h"
#include "support/ScreenDriver.h"

#include "discovery/MainViewController.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

// The home page on its navigation stack in a phone window, its requests sent to a fake server
// that answers every home request correctly, location simulated in 临沂市 and a fresh install's
// stored state ("select_city" 临沂市, as the guide leaves it).
class HomeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows a new home page and waits until its start-up requests arrived.
    void showHome();
    // A popular-store record as the server sends it.
    static QJsonObject store(const QString &id, const QString &name, const QString &coordinate = QStringLiteral("118.356,35.065"));
    // A correct answer with `list` under "dataList".
    static FakeServer::Reply listReply(const QJsonArray &list);
    // The requests received for `endpoint`, oldest first.
    QList<RecordedRequest> requestsTo(const QString &endpoint) const;

    FakeServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    QPointer<MainViewController> home;
    std::unique_ptr<ScreenDriver> driver;
};
