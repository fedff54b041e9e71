// A screen's request of one kind started again while the first still runs: replaced (only the
// new answer counts) or started alongside (both answers count).
#include "core/BaseViewController.h"
#include "net/ScreenRequest.h"
#include "net/StoreDetailNetApi.h"
#include "platform/Hud.h"
#include "support/FakeServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Replaces starts the second request through start(); Alongside uses startAlongside().
enum class Second { Replaces, Alongside };

struct SecondCase
{
    const char *name;
    Second second;
    QStringList answered; // the store ids whose answers reached the screen, in order
};

class ScreenRequestSecondStart : public ::testing::TestWithParam<SecondCase>
{
protected:
    void SetUp() override
    {
        // The fake server speaks plain HTTP, so insecure HTTP must be allowed for requests to
        // reach it.
        BaseNetApi::setBaseUrl(server.baseUrl());
        BaseNetApi::setAllowInsecureHttp(true);
        Hud::clearShownTexts();
        // The first store's answer waits until released, the second one's comes at once.
        server.setHandler([](const RecordedRequest &request) {
            // Each reply echoes the asked storeId, so the answers can be told apart in the
            // recorded list.
            const FakeServer::Reply reply = FakeServer::Reply::ok(QJsonObject{{QStringLiteral("storeId"), request.arguments().value(QStringLiteral("storeId"))}});
            return request.arguments().value(QStringLiteral("storeId")) == QStringLiteral("1") ? reply.heldUntilReleased() : reply;
        });
    }
    void TearDown() override
    {
        // Releasing before the handler is cleared ensures no held reply is still waiting when the
        // next test starts.
        server.release();
        server.setHandler({});
    }

    void start(const QString &storeId, Second how)
    {
        // Records the store id captured at start, so the list shows which request's answer reached
        // the screen.
        auto answered = [this, storeId](StoreDetailNetApi *) { answers << storeId; };
        if (how == Second::Replaces)
            request.start(screen.get(), new StoreDetailNetApi(storeId), {}, answered);
        else
            request.startAlongside(screen.get(), new StoreDetailNetApi(storeId), {}, answered);
    }

    FakeServer server;
    std::unique_ptr<BaseViewController> screen = std::make_unique<BaseViewController>();
    ScreenRequest<StoreDetailNetApi> request;
    QStringList answers;
};

// Store 1's answer is held while store 2 answers at once. Replaced, only "2" may arrive, even
// after store 1 is released. Alongside, store 1 then arrives second, giving "2" then "1".
TEST_P(ScreenRequestSecondStart, OnlyWhatStillRunsAnswers)
{
    const SecondCase &c = GetParam();
    start(QStringLiteral("1"), Second::Replaces);
    // Waits until store 1's request is at the server, so store 2 really starts while store 1 still
    // runs.
    ASSERT_TRUE(FakeServer::waitUntil([&] { return server.heldCount() == 1; }));
    start(QStringLiteral("2"), c.second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.contains(QStringLiteral("2")); }, 3000));
    EXPECT_EQ(request->storeId(), QStringLiteral("2")) << "the latest one is held";
    server.release();
    if (c.second == Second::Alongside)
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 3000));
    else
        QTest::qWait(100);
    EXPECT_EQ(answers, c.answered);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenRequestSecondStart,
                         ::testing::Values(SecondCase{"Replaces", Second::Replaces, {QStringLiteral("2")}},
                                           SecondCase{"Alongside", Second::Alongside, {QStringLiteral("2"), QStringLiteral("1")}}),
                         [](const ::testing::TestParamInfo<SecondCase> &info) { return std::string(info.param.name); });

} // namespace
