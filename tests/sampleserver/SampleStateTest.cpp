#include "SampleApi.h"
#include "SampleDatabase.h"
#include "SampleServer.h"
#include "sampleserver/support/SampleAccount.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef PMQ_SAMPLE_SERVER_EXECUTABLE
#define PMQ_SAMPLE_SERVER_EXECUTABLE ""
#endif

namespace {

using SampleAccount::kPhone;
using SampleAccount::kPasswordMd5;

using Json = SampleApi::Json;

const std::string kCard = "6228480012345678903";

// The sample user's seed profile as users.json gives it.
Json seedProfile()
{
    std::ifstream in(SampleServer::defaultDataDir() / "users.json");
    for (const Json &entry : Json::parse(in, nullptr, false)) {
        if (entry["profile"].value("phone", std::string()) == kPhone)
            return entry["profile"];
    }
    return Json();
}

// The command-line sample server on a free port, keeping its state in a folder the test gives.
class ServerProcess
{
public:
    explicit ServerProcess(const QString &stateDir, const QStringList &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Never the user's folder, whatever the option does.
        env.insert(QStringLiteral("XDG_DATA_HOME"), stateDir + QStringLiteral("/xdg"));
        m_process.setProcessEnvironment(env);
        // The least password cost: these servers are started again and again.
        m_process.start(QStringLiteral(PMQ_SAMPLE_SERVER_EXECUTABLE),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--state"), stateDir,
                                    QStringLiteral("--password-cost"), QStringLiteral("light")}
                            + extra);
        // The port comes alone on the first line of standard output once the server listens.
        while (m_process.waitForReadyRead(15000) || m_process.canReadLine()) {
            if (m_process.canReadLine()) {
                m_port = m_process.readLine().trimmed().toInt();
                break;
            }
        }
    }
    ~ServerProcess() { kill(); }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    int port() const { return m_port; }
    // Ends the process at once (SIGKILL): nothing of it runs after this.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(15000);
    }
    // Stops the process where it is (SIGSTOP), as a server that stalls; resume goes on.
    void pause() { ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT); }
    // The last SMS code the server printed to its console, waiting for one to come.
    std::string smsCode()
    {
        const QRegularExpression code(QStringLiteral("验证码是(\\d{6})"));
        for (int tries = 0; tries < 100; ++tries) {
            m_console += QString::fromUtf8(m_process.readAllStandardError());
            QRegularExpressionMatchIterator it = code.globalMatch(m_console);
            QString last;
            while (it.hasNext())
                last = it.next().captured(1);
            if (!last.isEmpty())
                return last.toStdString();
            m_process.waitForReadyRead(100);
        }
        return std::string();
    }
    // What the server printed on its console so far.
    QString console()
    {
        m_console += QString::fromUtf8(m_process.readAllStandardError());
        return m_console;
    }

private:
    QProcess m_process;
    QString m_console;
    int m_port = 0;
};

// A client of the API of a server on loopback.
class Api
{
public:
    explicit Api(int port)
        : m_client("127.0.0.1", port)
    {
        m_client.set_connection_timeout(5, 0);
        m_client.set_read_timeout(10, 0);
    }
    Json get(const std::string &path, const httplib::Params &params = {})
    {
        return parsed(m_client.Get("/pmq/app/v3/" + path, params, httplib::Headers()));
    }
    Json post(const std::string &path, const httplib::Params &params)
    {
        return parsed(m_client.Post("/pmq/app/v3/" + path, params));
    }
    std::string signIn()
    {
        const Json answer = get("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}});
        return answer.is_object() && answer.value("success", std::string()) == "0" ? answer["data"].value("sessionId", std::string())
                                                                                  : std::string();
    }

private:
    // The answer's envelope; an object always, empty when no answer or no JSON came.
    static Json parsed(const httplib::Result &result)
    {
        Json answer = result ? Json::parse(result->body, nullptr, false) : Json();
        return answer.is_object() ? answer : Json::object();
    }

    httplib::Client m_client;
};

// The ids of every row of one of the signed-in user's lists, page after page.
std::vector<std::string> idsOf(Api &api, const std::string &path, const std::string &session, const char *key,
                               const httplib::Params &extra = {})
{
    std::vector<std::string> ids;
    for (int page = 1; page < 50; ++page) {
        httplib::Params params = extra;
        params.emplace("sessionId", session);
        params.emplace("page", std::to_string(page));
        const Json answer = api.get(path, params);
        if (!answer.is_object() || !answer.contains("data") || answer["data"].value("dataList", Json::array()).empty())
            break;
        for (const Json &row : answer["data"]["dataList"])
            ids.push_back(row.value(key, std::string()) + "|" + row.value("time", std::string()) + "|" + row.value("price", std::string()));
    }
    return ids;
}

// What the sample user holds, as the API shows it.
struct Holdings
{
    Json profile;
    std::vector<std::string> orders;
    std::vector<std::string> funds;
    std::vector<std::string> favouriteStores;
    std::vector<std::string> remarks;
    Json card;
    std::vector<std::string> messagesRead;
};

Holdings holdingsOf(Api &api, const std::string &session)
{
    Holdings held;
    held.profile = api.get("getUserInfo", {{"sessionId", session}})["data"];
    held.orders = idsOf(api, "getMyPosts", session, "orderId", {{"type", "0"}});
    held.funds = idsOf(api, "getTopUpListForUser", session, "status", {{"type", "0"}});
    held.favouriteStores = idsOf(api, "getMyFavorite", session, "storeId");
    held.remarks = idsOf(api, "getMyRemark", session, "content");
    held.card = api.get("getBoundBankCard", {{"sessionId", session}})["data"];
    held.messagesRead = idsOf(api, "getMyMessage", session, "isRead");
    return held;
}

class SampleStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::string(PMQ_SAMPLE_SERVER_EXECUTABLE).empty())
            GTEST_SKIP() << "the server program is not known to this build";
        ASSERT_TRUE(folder.isValid());
    }
    std::filesystem::path databaseFile() const { return std::filesystem::path(folder.path().toStdString()) / SampleDatabase::kFileName; }

    QTemporaryDir folder;
};

// The main road's writes, then a kill at once: a new process on the same folder has all of them,
// and the client's session still signs it in.
TEST_F(SampleStateTest, WhatAUserDidOutlivesAKillAndTheSessionStaysSignedIn)
{
    Holdings before;
    std::string session;
    {
        ServerProcess server(folder.path());
        ASSERT_GT(server.port(), 0) << server.console().toStdString();
        Api api(server.port());
        session = api.signIn();
        ASSERT_FALSE(session.empty());
        ASSERT_EQ(api.post("postChangeNickName", {{"sessionId", session}, {"nickName", "沂河畔的老王"}})["success"], "0");
        ASSERT_EQ(api.post("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "1234"}, {"accountType", "3"}})["success"],
                  "0");
        const Json rated = api.post("PostGrade", {{"sessionId", session}, {"orderId", "2016091818300101"}, {"star", "5"}, {"content", "锅底很香"}});
        ASSERT_EQ(rated["success"], "0") << rated.dump();
        const Json collected = api.post("postBookmark", {{"sessionId", session}, {"storeId", "1003"}});
        ASSERT_EQ(collected["success"], "0") << collected.dump();
        ASSERT_EQ(api.get("getCheckCode4ChgMobile", {{"sessionId", session}, {"mobile", kPhone}})["success"], "0");
        const Json bound = api.post("bindBankCard", {{"sessionId", session}, {"name", "王小明"}, {"cardId", kCard},
                                                     {"certifId", "37130219900520123X"}, {"identifying", server.smsCode()}});
        ASSERT_EQ(bound["success"], "0") << bound.dump();
        ASSERT_EQ(api.get("getMyReadMessage", {{"sessionId", session}})["success"], "0");
        before = holdingsOf(api, session);
        server.kill();
    }
    ASSERT_EQ(before.profile.value("nickName", std::string()), "沂河畔的老王");
    EXPECT_EQ(before.profile.value("bankCardNum", std::string()), "1");

    ServerProcess again(folder.path());
    ASSERT_GT(again.port(), 0) << again.console().toStdString();
    EXPECT_TRUE(again.console().contains(QStringLiteral("state kept in"))) << again.console().toStdString();
    Api api(again.port());
    const Holdings after = holdingsOf(api, session);
    ASSERT_TRUE(after.profile.is_object()) << "the session still signs the client in";
    EXPECT_EQ(after.profile, before.profile) << "nickname, balance and card count";
    EXPECT_EQ(after.orders, before.orders);
    EXPECT_EQ(after.funds, before.funds);
    EXPECT_EQ(after.favouriteStores, before.favouriteStores);
    EXPECT_EQ(after.remarks, before.remarks);
    EXPECT_EQ(after.card, before.card);
    EXPECT_EQ(after.messagesRead, before.messagesRead);
    EXPECT_TRUE(std::any_of(after.favouriteStores.begin(), after.favouriteStores.end(),
                            [](const std::string &row) { return row.rfind("1003|", 0) == 0; }))
        << "the store collected";
    EXPECT_TRUE(std::any_of(after.remarks.begin(), after.remarks.end(), [](const std::string &row) { return row.rfind("锅底很香|", 0) == 0; }))
        << "the rating written";
    EXPECT_EQ(after.card.value("cardId", std::string()), "**** **** **** 8903");
    ASSERT_FALSE(after.messagesRead.empty());
    for (const std::string &row : after.messagesRead)
        EXPECT_EQ(row.rfind("1|", 0), 0u) << "every message read: " << row;

    // A sign-out is kept too.
    ASSERT_EQ(api.get("getUserLogout", {{"sessionId", session}})["success"], "0");
    again.kill();
    ServerProcess third(folder.path());
    Api api3(third.port());
    EXPECT_EQ(api3.get("getUserInfo", {{"sessionId", session}})["success"], "2");
}

// Kills at random moments while several clients pay: every payment is kept whole (the balance,
// the order and the fund record together) or not at all, and the file stays a sound database.
TEST_F(SampleStateTest, AKillDuringWritesKeepsEachRequestWholeOrNotAtAll)
{
    std::string session;
    std::int64_t seedBalance = 0;
    std::size_t seedOrders = 0;
    std::size_t seedFunds = 0;
    constexpr int kRounds = 6;
    // The payers send the same one-fen payment again and again: here that is not taken as sent twice.
    const std::filesystem::path data = std::filesystem::path(folder.path().toStdString()) / "data";
    std::filesystem::copy(SampleServer::defaultDataDir(), data, std::filesystem::copy_options::recursive);
    Json settings = Json::parse(std::ifstream(data / "server.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    settings["repeatWindowSeconds"] = 0;
    std::ofstream(data / "server.json") << settings.dump();
    for (int round = 0; round < kRounds; ++round) {
        ServerProcess server(folder.path(), {QStringLiteral("--data"), QString::fromStdString(data.string())});
        ASSERT_GT(server.port(), 0) << server.console().toStdString();
        if (round == 0) {
            Api api(server.port());
            session = api.signIn();
            const Holdings seed = holdingsOf(api, session);
            seedBalance = std::stoll(seed.profile.value("balance", std::string("0")));
            seedOrders = seed.orders.size();
            seedFunds = seed.funds.size();
        }
        // Each round stops after another number of answers, while the payers are still sending.
        const int killAfter = 3 + (round * 11) % 17;
        std::atomic<int> answered{0};
        std::atomic<int> paying{3};
        std::atomic<bool> stop{false};
        std::vector<std::thread> payers;
        for (int t = 0; t < 3; ++t) {
            payers.emplace_back([&] {
                Api api(server.port());
                while (!stop) {
                    const Json answer = api.post("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "1"}, {"accountType", "3"}});
                    if (!answer.is_object() || answer.value("success", std::string()) != "0")
                        break;
                    ++answered;
                }
                --paying;
            });
        }
        while (answered < killAfter && paying > 0)
            std::this_thread::yield();
        EXPECT_GE(answered, killAfter) << "the payers were paying when the kill came";
        server.kill();
        stop = true;
        for (std::thread &payer : payers)
            payer.join();
    }

    {
        SampleDatabase database(databaseFile());
        EXPECT_EQ(database.value("PRAGMA integrity_check"), "ok");
    }
    ServerProcess server(folder.path(), {QStringLiteral("--data"), QString::fromStdString(data.string())});
    Api api(server.port());
    const Holdings after = holdingsOf(api, session);
    ASSERT_TRUE(after.profile.is_object());
    const std::int64_t paid = seedBalance - std::stoll(after.profile.value("balance", std::string("0")));
    EXPECT_GE(paid, kRounds * 3) << "the answered payments are kept";
    EXPECT_EQ(static_cast<std::int64_t>(after.orders.size() - seedOrders), paid) << "one order per fen taken";
    EXPECT_EQ(static_cast<std::int64_t>(after.funds.size() - seedFunds), paid) << "one fund record per fen taken";
    std::set<std::string> ids(after.orders.begin(), after.orders.end());
    EXPECT_EQ(ids.size(), after.orders.size()) << "no order id twice";
}

// The server stalls (stopped) while a withdrawal waits for it; its client gives up and closes the
// connection; the resumed server reads the withdrawal and moves nothing. Sent again to a server
// that answers, it is carried out once.
TEST_F(SampleStateTest, AWithdrawalThatAStalledServerReadsAfterItsClientGaveUpMovesNoMoney)
{
    ServerProcess server(folder.path());
    ASSERT_GT(server.port(), 0) << server.console().toStdString();
    Api api(server.port());
    const std::string session = api.signIn();
    ASSERT_EQ(api.get("getCheckCode4ChgMobile", {{"sessionId", session}, {"mobile", kPhone}})["success"], "0");
    ASSERT_EQ(api.post("bindBankCard", {{"sessionId", session}, {"name", "王小明"}, {"cardId", kCard}, {"certifId", "37130219900520123X"},
                                        {"identifying", server.smsCode()}})["success"],
              "0");
    const Holdings before = holdingsOf(api, session);

    server.pause();
    {
        httplib::Client impatient("127.0.0.1", server.port());
        impatient.set_read_timeout(1, 0);
        const httplib::Params withdrawal{{"sessionId", session}, {"amount", "2000"}};
        EXPECT_FALSE(impatient.Post("/pmq/app/v3/withDraw", withdrawal)) << "a stopped server answers nothing";
    }
    server.resume();
    const Holdings after = holdingsOf(api, session);
    EXPECT_EQ(after.profile.value("balance", std::string()), before.profile.value("balance", std::string()));
    EXPECT_EQ(after.funds, before.funds);

    ASSERT_EQ(api.post("withDraw", {{"sessionId", session}, {"amount", "2000"}})["success"], "0");
    const Holdings done = holdingsOf(api, session);
    EXPECT_EQ(std::stoll(done.profile.value("balance", std::string("0"))), std::stoll(before.profile.value("balance", std::string("0"))) - 2000);
    EXPECT_EQ(done.funds.size(), before.funds.size() + 1) << "one withdrawal record";
}

TEST_F(SampleStateTest, ResetStartsAgainFromTheSampleData)
{
    std::string session;
    {
        ServerProcess server(folder.path());
        Api api(server.port());
        session = api.signIn();
        ASSERT_EQ(api.post("postChangeNickName", {{"sessionId", session}, {"nickName", "改过的名字"}})["success"], "0");
        ASSERT_EQ(api.post("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", "500"}, {"accountType", "3"}})["success"],
                  "0");
    }
    ServerProcess server(folder.path(), {QStringLiteral("--reset")});
    ASSERT_GT(server.port(), 0) << server.console().toStdString();
    EXPECT_TRUE(server.console().contains(QStringLiteral("new state from the sample data"))) << server.console().toStdString();
    Api api(server.port());
    EXPECT_EQ(api.get("getUserInfo", {{"sessionId", session}})["success"], "2") << "the old session is gone";
    const std::string fresh = api.signIn();
    const Json seed = seedProfile();
    const Json profile = api.get("getUserInfo", {{"sessionId", fresh}})["data"];
    EXPECT_EQ(profile.value("nickName", std::string()), seed.value("nickName", std::string()));
    EXPECT_EQ(profile.value("balance", std::string()), seed.value("balance", std::string()));

    // And what a fresh seed holds is what an in-memory server holds.
    SampleApi memory(SampleServer::defaultDataDir());
    const Json login = memory.handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}});
    const std::string memorySession = login["data"].value("sessionId", std::string());
    EXPECT_EQ(api.get("getMyPosts", {{"sessionId", fresh}, {"type", "0"}})["data"]["count"],
              memory.handle("getMyPosts", {{"sessionId", memorySession}, {"type", "0"}})["data"]["count"]);
}

struct StaleDatabase
{
    const char *name;
    // Makes the file the server then meets.
    void (*make)(const std::filesystem::path &file);
};

class SampleStaleDatabaseTest : public ::testing::TestWithParam<StaleDatabase>
{
};

// A database this server cannot read as its own is never mixed with a new one: it is set aside
// under another name, said so, and a new one is made from the sample data.
TEST_P(SampleStaleDatabaseTest, IsSetAsideAndANewOneIsSeeded)
{
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / SampleDatabase::kFileName;
    GetParam().make(file);
    SampleApi api(SampleServer::defaultDataDir(), file);
    EXPECT_TRUE(api.isNewDatabase());
    ASSERT_EQ(api.database().notes().size(), 1u);
    EXPECT_NE(api.database().notes().front().find("set aside"), std::string::npos) << api.database().notes().front();
    std::size_t aside = 0;
    for (const auto &entry : std::filesystem::directory_iterator(file.parent_path()))
        aside += entry.path().filename().string().find(SampleDatabase::kFileName + ".set-aside-") == 0 ? 1 : 0;
    EXPECT_EQ(aside, 1u) << "the old file is kept beside";
    const Json login = api.handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}});
    ASSERT_EQ(login["success"], "0") << login.dump();
    EXPECT_EQ(login["data"]["nickName"], seedProfile()["nickName"]);

    SampleApi reopened(SampleServer::defaultDataDir(), file);
    EXPECT_FALSE(reopened.isNewDatabase()) << "the new one is this server's own";
    EXPECT_TRUE(reopened.database().notes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SampleStaleDatabaseTest,
    ::testing::Values(StaleDatabase{"NewerLayout",
                                    [](const std::filesystem::path &file) {
                                        SampleDatabase db(file);
                                        db.run("CREATE TABLE users (name TEXT)");
                                        db.run("PRAGMA user_version = 99");
                                    }},
                      StaleDatabase{"TablesWithoutALayout",
                                    [](const std::filesystem::path &file) {
                                        SampleDatabase db(file);
                                        db.run("CREATE TABLE orders (id TEXT)");
                                    }},
                      StaleDatabase{"NotADatabase",
                                    [](const std::filesystem::path &file) {
                                        std::ofstream(file) << std::string(4096, 'x');
                                    }}),
    [](const ::testing::TestParamInfo<StaleDatabase> &info) { return std::string(info.param.name); });

// The file holds sessions and password digests: nobody but its owner reads it.
TEST(SampleDatabaseFileTest, OnlyItsOwnerReadsOrWritesTheFile)
{
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "state" / SampleDatabase::kFileName;
    SampleApi api(SampleServer::defaultDataDir(), file);
    ASSERT_TRUE(std::filesystem::exists(file)) << "its folder is made too";
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Order ids come from a sequence kept with the orders: many orders within one minute never share
// an id, none replaces another, and the sequence goes on after a restart.
TEST(SampleOrderIdTest, IdsAreUniqueForEverAndAnInsertNeverReplaces)
{
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / SampleDatabase::kFileName;
    std::set<std::string> ids;
    int fen = 0;
    const auto payments = [&](SampleApi &api, int count) -> std::size_t {
        const std::string session = api.handle("getUserLogin", {{"userName", kPhone}, {"userPassword", kPasswordMd5}})["data"]["sessionId"];
        for (int i = 0; i < count; ++i) {
            // Each another amount: the same payment twice within seconds would be refused as sent twice.
            const Json paid = api.handle("postPayForStore", {{"sessionId", session}, {"storeId", "1001"}, {"totalFee", std::to_string(++fen)},
                                                             {"accountType", "3"}});
            EXPECT_EQ(paid["success"], "0") << paid.dump();
        }
        for (const Json &order : api.orders().ordersOf("pmq_sample"))
            ids.insert(order.value("orderId", std::string()));
        return api.orders().ordersOf("pmq_sample").size();
    };
    std::size_t held = 0;
    {
        SampleApi api(SampleServer::defaultDataDir(), file);
        const std::size_t seeded = api.orders().ordersOf("pmq_sample").size();
        // Another user's order is never replaced, whatever id comes next.
        ASSERT_TRUE(api.orders().add({{"orderId", "OTHER-12345"}, {"userName", "someone_else"}, {"totalPrices", "123.45"}}));
        EXPECT_FALSE(api.orders().add({{"orderId", "OTHER-12345"}, {"userName", "pmq_sample"}, {"totalPrices", "0.01"}}));
        held = payments(api, 130);
        EXPECT_EQ(held, seeded + 130);
        EXPECT_EQ(ids.size(), held) << "130 payments within a minute, 130 ids";
    }
    SampleApi again(SampleServer::defaultDataDir(), file);
    EXPECT_EQ(payments(again, 5), held + 5);
    EXPECT_EQ(ids.size(), held + 5) << "the sequence goes on after a restart";
    const std::optional<Json> other = again.orders().find("OTHER-12345");
    ASSERT_TRUE(other);
    EXPECT_EQ((*other)["totalPrices"], "123.45");
}

} // namespace
