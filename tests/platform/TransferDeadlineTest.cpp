// The whole-transfer deadline: a transfer ends when its answer has not come whole in time, on
// the GUI thread and on a worker thread (as the object storage sends), however it trickles in.
#include "platform/Timer.h"
#include "platform/TransferDeadline.h"
#include "support/FakeServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>

namespace {

// How one transfer with a deadline ended.
struct Ending
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // Bytes that had arrived before the transfer ended.
    qint64 received = 0;
};

// Sends a GET to `url` from the calling thread with the request layer's deadline; `ended` is
// told how it ended.
void startTransfer(QNetworkAccessManager *manager, const QUrl &url, const std::function<void(const Ending &)> &ended)
{
    QNetworkReply *reply = manager->get(QNetworkRequest(url));
    auto received = std::make_shared<qint64>(0);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [received](qint64 done, qint64) { *received = done; });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, received, ended] {
        reply->deleteLater();
        ended(Ending{reply->error(), reply->readAll(), *received});
    });
    TransferDeadline::arm(reply);
}

// One answer of the server and how the transfer must end.
struct DeadlineCase
{
    const char *name;
    FakeServer::Reply reply;
    bool onWorkerThread;
    QNetworkReply::NetworkError error;
};

void PrintTo(const DeadlineCase &row, std::ostream *os)
{
    *os << row.name;
}

class TransferDeadlineTest : public ::testing::TestWithParam<DeadlineCase>
{
protected:
    // The ten seconds become the deadline's floor of one second.
    void SetUp() override { Timer::setTimeScale(0.03); }
    void TearDown() override { Timer::setTimeScale(1.0); }

    FakeServer server;
};

TEST_P(TransferDeadlineTest, TheTransferEndsAtItsDeadlineOnlyWhenItHasNotFinished)
{
    const DeadlineCase &row = GetParam();
    server.setDefaultReply(row.reply);
    const QUrl url(server.baseUrl() + QStringLiteral("answer"));

    std::atomic<bool> done{false};
    Ending ending;
    auto ended = [&](const Ending &e) {
        ending = e;
        done = true;
    };
    QThread worker;
    std::unique_ptr<QNetworkAccessManager> manager = std::make_unique<QNetworkAccessManager>();
    if (row.onWorkerThread) {
        worker.start();
        manager->moveToThread(&worker);
        QMetaObject::invokeMethod(manager.get(), [&] { startTransfer(manager.get(), url, ended); });
    } else {
        startTransfer(manager.get(), url, ended);
    }
    const bool finished = FakeServer::waitUntil([&] { return done.load(); }, 8000);
    if (row.onWorkerThread) {
        QMetaObject::invokeMethod(manager.release(), &QObject::deleteLater);
        worker.quit();
        worker.wait();
    }
    ASSERT_TRUE(finished) << "the transfer outlived its deadline";
    EXPECT_EQ(ending.error, row.error);
    if (row.error == QNetworkReply::OperationCanceledError)
        EXPECT_GT(ending.received, 0) << "the answer was still arriving when it was given up";
    else
        EXPECT_EQ(ending.body, row.reply.body);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransferDeadlineTest,
    ::testing::Values(
        // A byte every 50 ms: never silent long enough for an idle time-out, never done.
        DeadlineCase{"TricklingOnTheGuiThread", FakeServer::Reply::ok().trickled(50), false, QNetworkReply::OperationCanceledError},
        DeadlineCase{"TricklingOnAWorkerThread", FakeServer::Reply::ok().trickled(50), true, QNetworkReply::OperationCanceledError},
        DeadlineCase{"AnsweredInTime", FakeServer::Reply::ok(), false, QNetworkReply::NoError},
        DeadlineCase{"AnsweredInTimeOnAWorkerThread", FakeServer::Reply::ok(), true, QNetworkReply::NoError}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TransferDeadline, AReplyGoneBeforeItsDeadlineTakesItsWaitWithIt)
{
    Timer::setTimeScale(0.03);
    FakeServer server;
    server.setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("answer"))));
    TransferDeadline::arm(reply);
    reply->abort();
    delete reply;
    // The deadline's time passes with the reply gone: nothing is touched.
    QNetworkReply *later = manager.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("answer"))));
    bool laterEnded = false;
    QObject::connect(later, &QNetworkReply::finished, later, [&] { laterEnded = true; });
    TransferDeadline::arm(later);
    EXPECT_TRUE(FakeServer::waitUntil([&] { return laterEnded; }, 8000));
    EXPECT_EQ(later->error(), QNetworkReply::OperationCanceledError);
    delete later;
    server.release();
    Timer::setTimeScale(1.0);
}

// A server that carries out a held request only for a client still there must see the client
// gone before anything the client sends once it was told the transfer ended (the request layer
// starts that on the next turn).
TEST(TransferDeadline, ATransferEndedAtItsDeadlineClosesItsConnectionAheadOfTheNextRequest)
{
    Timer::setTimeScale(0.03);
    FakeServer server;
    std::atomic<int> goneWhenNextCame{-1};
    server.setHandler([&](const RecordedRequest &request) {
        if (request.endpoint == QLatin1String("held"))
            return FakeServer::Reply::ok().heldUntilReleased();
        goneWhenNextCame = server.heldClientsGone();
        return FakeServer::Reply::ok();
    });
    QNetworkAccessManager manager;
    QNetworkReply *held = manager.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("held"))));
    TransferDeadline::arm(held);
    std::unique_ptr<QNetworkReply> next;
    QObject::connect(held, &QNetworkReply::finished, &manager, [&] {
        QTimer::singleShot(0, &manager, [&] { next.reset(manager.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("next"))))); });
    });
    EXPECT_TRUE(FakeServer::waitUntil([&] { return next && next->isFinished(); }, 8000));
    EXPECT_EQ(held->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(goneWhenNextCame.load(), 1) << "the next request came while the ended transfer's connection was open";
    delete held;
    server.setHandler({});
    server.release();
    Timer::setTimeScale(1.0);
}

} // namespace
