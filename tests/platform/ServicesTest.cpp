/*
 * Tests the platform services: scalable and owner-bound timers, name-based notifications that drop
 * dead observers, user defaults that tell absent keys from empty values, background-to-GUI
 * dispatch, and deleting cookies by name. Each service is a shared singleton. Tests therefore
 * reset or clear it at start and end, and TimeScale restores the timer scale to 1.0 on scope exit
 * even when an assertion returns early.
 */
#include "platform/CookieStore.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {
struct TimeScale
{
    explicit TimeScale(double s) { Timer::setTimeScale(s); }
    ~TimeScale() { Timer::setTimeScale(1.0); }
};
} // namespace

TEST(TimerTest, TimeScaleShortensALongCountdown)
{
    TimeScale scale(0.001);
    QObject owner;
    int ticks = 0;
    Timer *timer = Timer::scheduled(1.0, true, &owner, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    // At scale 0.001 a 1.0 s repeating timer ticks about every millisecond, so 60 ticks fit well
    // inside the 5000 ms wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 60; }, 5000));
    EXPECT_LT(clock.elapsed(), 5000);
    // After invalidate, a 20 ms wait, about twenty scaled periods, must bring no further ticks.
    timer->invalidate();
    const int stopped = ticks;
    QTest::qWait(20);
    EXPECT_EQ(ticks, stopped);
}

TEST(TimerTest, OneShotFiresOnceAndStopsWithItsOwner)
{
    TimeScale scale(0.001);
    int fired = 0;
    {
        auto owner = std::make_unique<QObject>();
        Timer::scheduled(3.0, false, owner.get(), [&] { ++fired; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 5000));
        QTest::qWait(20);
        EXPECT_EQ(fired, 1) << "a one-shot timer fires once";
        // This one-shot is due in about 3 ms, but its owner is destroyed at the block's end before
        // then.
        Timer::scheduled(3.0, false, owner.get(), [&] { ++fired; });
    }
    // A witness scheduled after the dead one fires only once the dead one's time has passed.
    QObject witnessOwner;
    bool witness = false;
    // At 6.0 scaled, about 6 ms, the witness is due after the dead timer would have been. So when
    // it fires, fired still being 1 shows the dead timer never ran.
    Timer::scheduled(6.0, false, &witnessOwner, [&] { witness = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness; }, 5000));
    EXPECT_EQ(fired, 1) << "a timer must not fire after its owner went away";

    auto context = std::make_unique<QObject>();
    // Timer::after is bound to a context destroyed at once, and the 0.6 witness outlasts its 0.3
    // delay.
    Timer::after(0.3, context.get(), [&] { ++fired; });
    context.reset();
    witness = false;
    Timer::scheduled(0.6, false, &witnessOwner, [&] { witness = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness; }, 5000));
    EXPECT_EQ(fired, 1);
}

TEST(NotificationCenterTest, DeliversByNameAndForgetsDeadObservers)
{
    auto &center = NotificationCenter::defaultCenter();
    QVariantMap seen;
    int calls = 0;
    {
        QObject owner;
        center.addObserver(&owner, QStringLiteral("changeBaseUrl"), [&](const Notification &n) {
            ++calls;
            seen = n.userInfo;
        });
        // A different name must not reach this observer.
        center.postNotification(QStringLiteral("other"));
        // The third argument becomes the userInfo the observer receives.
        center.postNotification(QStringLiteral("changeBaseUrl"), {}, {{QStringLiteral("type"), QStringLiteral("http://x/")}});
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen.value(QStringLiteral("type")).toString(), QStringLiteral("http://x/"));
        EXPECT_EQ(center.observerCount(QStringLiteral("changeBaseUrl")), 1);
    }
    // Once the owner is gone, posting calls nothing and the observer no longer counts.
    center.postNotification(QStringLiteral("changeBaseUrl"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(QStringLiteral("changeBaseUrl")), 0);
}

TEST(NotificationCenterTest, ObserverMayRemoveItselfWhileBeingCalled)
{
    auto &center = NotificationCenter::defaultCenter();
    QObject a, b;
    int calls = 0;
    center.addObserver(&a, QStringLiteral("pay_success_noti"), [&](const Notification &) {
        ++calls;
        // One call in total shows observers run in the order added: a runs first and removes b
        // before b's turn in the same post.
        center.removeObserver(&a);
        center.removeObserver(&b);
    });
    center.addObserver(&b, QStringLiteral("pay_success_noti"), [&](const Notification &) { ++calls; });
    center.postNotification(QStringLiteral("pay_success_noti"));
    EXPECT_EQ(calls, 1);
    center.postNotification(QStringLiteral("pay_success_noti"));
    EXPECT_EQ(calls, 1);
}

TEST(UserDefaultsTest, AbsentAndEmptyAreDifferent)
{
    auto &defaults = UserDefaults::standard();
    // The store is shared and persistent, so it is reset before and after the test.
    defaults.resetAll();
    EXPECT_FALSE(defaults.hasKey(QStringLiteral("select_city")));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("select_city")).isValid());
    // Storing an empty string makes the key present, unlike never setting it, where objectForKey
    // gives an invalid QVariant.
    defaults.setObject(QString(), QStringLiteral("select_city"));
    EXPECT_TRUE(defaults.hasKey(QStringLiteral("select_city")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("select_city")), QString());
    defaults.setObject(QStringLiteral("临沂市"), QStringLiteral("select_city"));
    defaults.setBool(true, QStringLiteral("isLaunched"));
    defaults.synchronize();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("select_city")), QStringLiteral("临沂市"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("isLaunched")));
    defaults.removeObjectForKey(QStringLiteral("select_city"));
    EXPECT_FALSE(defaults.hasKey(QStringLiteral("select_city")));
    defaults.resetAll();
}

TEST(DispatchTest, BackgroundWorkHandsItsResultToTheGuiThread)
{
    // Atomic because it is written on the background thread and read on the main one.
    std::atomic<bool> ranInBackground{false};
    bool deliveredOnMain = false;
    QObject context;
    Dispatch::globalAsync([&] {
        ranInBackground = !Dispatch::isMainThread();
        // qWaitFor spins the main event loop, which is where this posted block runs.
        Dispatch::mainAsync(&context, [&] { deliveredOnMain = Dispatch::isMainThread(); });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveredOnMain; }, 2000));
    EXPECT_TRUE(ranInBackground);
}

TEST(CookieStoreTest, DeletesOnlyTheNamedCookiesAndOutlivesItsManager)
{
    CookieStore *store = CookieStore::shared();
    store->clear();
    {
        QNetworkAccessManager manager;
        // The manager dies at the block's end, and the store must stay usable after it.
        CookieStore::attachTo(&manager);
    }
    // Both capitalisations are named in the delete, so only appVersion should remain.
    for (const char *name : {"sessionID", "sessionId", "appVersion"}) {
        QNetworkCookie cookie(name, "v");
        cookie.setDomain(QStringLiteral("127.0.0.1"));
        cookie.setPath(QStringLiteral("/"));
        store->setCookie(cookie);
    }
    store->deleteCookiesNamed({QStringLiteral("sessionID"), QStringLiteral("sessionId")});
    const auto left = store->cookies();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().name(), QByteArray("appVersion"));
    store->clear();
}
