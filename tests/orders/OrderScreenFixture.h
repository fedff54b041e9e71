#pragma once

#include "support/FakeServer.h"
#include "support/ScreenDriver.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

class AppDelegate;
class QWidget;

// A phone window with a navigation stack (a plain store-like page at its root), the request
// layer pointed at a fake server that answers the user refresh with a scripted balance and the
// prepare paths with a prepay id, the application delegate receiving the payment services'
// return URLs (without the start-up), WeChat registered with made-up identifiers and key, and
// timers running a hundred times faster.
class OrderScreenFixture : public ::testing::Test
{
protected:
    // Made up for the tests; never a real merchant's key.
    static inline const QString kMerchantKey = QStringLiteral("test0merchant0key000000000000032");
    static constexpr double kTimeScale = 0.01;

    void SetUp() override;
    void TearDown() override;

    // Signs a user in locally with `balance` as the balance text (no balance field when null).
    static void signIn(const QString &balance);
    // What "getUserInfo" answers with from now on as the balance (the value as given, null: none).
    void setServerBalance(const QJsonValue &balance);
    // What the prepare paths answer from now on.
    void setPrepareReply(const FakeServer::Reply &reply);
    // Pushes `screen` without animation and waits until it is on top and has appeared.
    void push(ViewController *screen);
    // Waits until the stack's top is `screen` and its transition has ended.
    bool waitUntilTop(ViewController *screen, int timeoutMs = 3000) const;
    // Taps a widget as a finger would (it must be shown).
    static void tap(QWidget *widget);
    // The prepare requests received so far.
    QList<RecordedRequest> prepareRequests() const;
    // Waits for the HUD text, or fails.
    static bool hudShown(const QString &text, int timeoutMs = 3000);

    FakeServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    QPointer<ViewController> root;
    std::unique_ptr<ScreenDriver> driver;
    QPointer<AppDelegate> delegate;

private:
    FakeServer::Reply replyFor(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    QJsonValue m_balance = QStringLiteral("0");
    FakeServer::Reply m_prepareReply;
};
