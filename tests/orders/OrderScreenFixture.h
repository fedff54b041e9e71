#pragma once

#include "support/PhoneStackFixture.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <mutex>

class AppDelegate;

// A phone window with a navigation stack (a plain store-like page at its root), the request
// layer pointed at a fake server that answers the user refresh with a scripted balance and the
// prepare paths with a prepay id, the application delegate receiving the payment services'
// return URLs (without the start-up), the money gate started as the start-up starts it, WeChat
// registered with made-up identifiers and key, and timers running a hundred times faster.
class OrderScreenFixture : public PhoneStackFixture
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
    // The prepare requests received so far.
    QList<RecordedRequest> prepareRequests() const;
    // Waits for the HUD text, or fails.
    static bool hudShown(const QString &text, int timeoutMs = 3000);
    // Waits for the alert titled `title`, then closes it with "知道了" as the user does; false when none came.
    bool alertToldAndClosed(const QString &title, int timeoutMs = 5000);

    QPointer<AppDelegate> delegate;

private:
    FakeServer::Reply replyFor(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    QJsonValue m_balance = QStringLiteral("0");
    FakeServer::Reply m_prepareReply;
};
