// What is kept on disk of a money request reads back as it was: the trace, the reading before it
// and the requests known to have moved money judge the same after a restart. A document that
// cannot be read gives nothing to follow, never a crash.
#include "orders/MoneyOutcomeCheck.h"
#include "orders/MoneyOutcomeStore.h"

#include "core/AppKeys.h"
#include "core/BaseViewController.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Trace = MoneyOutcomeVerdict::Trace;
using Holdings = MoneyOutcomeVerdict::Holdings;

class TraceKeptTest : public ::testing::TestWithParam<Trace>
{
};

TEST_P(TraceKeptTest, ReadsBackAsItWas)
{
    EXPECT_EQ(MoneyOutcomeStore::traceFromJson(MoneyOutcomeStore::traceToJson(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TraceKeptTest,
                         ::testing::Values(MoneyOutcomeVerdict::storePayment(2970, QStringLiteral("1001")),
                                           MoneyOutcomeVerdict::dealPayment(990, QStringLiteral("1001"), QStringLiteral("10011")),
                                           MoneyOutcomeVerdict::treasurePayment(300), MoneyOutcomeVerdict::withdrawal(1000), Trace{}),
                         [](const auto &info) { return MoneyOutcomeStore::traceToJson(info.param).value(QStringLiteral("what")).toString().toStdString(); });

TEST(MoneyOutcomeStore, AReadingKeptJudgesAsBefore)
{
    const Trace deal = MoneyOutcomeVerdict::dealPayment(2970, QStringLiteral("1001"), QStringLiteral("10011"));
    auto order = [](const char *id, const char *type, const char *commodity) {
        return OrderInfoModel(QJsonObject{{QStringLiteral("orderId"), QString::fromLatin1(id)},
                                          {QStringLiteral("storeId"), QStringLiteral("1001")},
                                          {QStringLiteral("orderType"), QString::fromLatin1(type)},
                                          {QStringLiteral("commodityId"), QString::fromLatin1(commodity)},
                                          {QStringLiteral("totalPrices"), QStringLiteral("29.70")},
                                          {QStringLiteral("time"), QStringLiteral("2026-12-16 21:40")},
                                          {QStringLiteral("status"), QStringLiteral("1")}});
    };
    Holdings before;
    before.orders = QList<OrderInfoModel>{order("D1", "1", "10011")};
    Holdings now;
    now.orders = QList<OrderInfoModel>{order("D2", "1", "10011"), order("D1", "1", "10011")};
    const Holdings kept = MoneyOutcomeStore::holdingsFromJson(MoneyOutcomeStore::holdingsToJson(before));
    EXPECT_FALSE(kept.records.has_value()) << "a list not read before stays unread";
    EXPECT_EQ(MoneyOutcomeVerdict::judge(kept, now, deal), MoneyOutcomeVerdict::Verdict::Moved);
    EXPECT_EQ(MoneyOutcomeVerdict::judge(kept, before, deal), MoneyOutcomeVerdict::Verdict::NotFound);
    // A newer purchase of the same deal known to have gone through took the one new order.
    const auto known = MoneyOutcomeStore::knownFromJson(MoneyOutcomeStore::knownToJson(QStringLiteral("pmq_sample"), {before, deal}));
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->first, QStringLiteral("pmq_sample"));
    EXPECT_EQ(MoneyOutcomeVerdict::judge(kept, now, deal, {known->second}), MoneyOutcomeVerdict::Verdict::NotFound);
}

struct UnreadableCase
{
    const char *name;
    const char *json;
};

void PrintTo(const UnreadableCase &row, std::ostream *os)
{
    *os << row.name;
}

class UnreadableCheckTest : public ::testing::TestWithParam<UnreadableCase>
{
};

TEST_P(UnreadableCheckTest, GivesNoCheck)
{
    const QJsonObject saved = QJsonDocument::fromJson(QByteArray(GetParam().json)).object();
    std::unique_ptr<MoneyOutcomeCheck> check(MoneyOutcomeCheck::restored(saved, nullptr));
    EXPECT_EQ(check, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableCheckTest,
    ::testing::Values(UnreadableCase{"empty", "{}"},
                      UnreadableCase{"noUser", R"({"kind":"payment","state":"open","fen":"2970","trace":{"what":"storePayment","fen":"2970"}})"},
                      UnreadableCase{"unknownKind", R"({"user":"a","kind":"refund","state":"open","fen":"1","trace":{"what":"withdrawal","fen":"1"}})"},
                      UnreadableCase{"unknownState", R"({"user":"a","kind":"payment","state":"done","fen":"1","trace":{"what":"withdrawal","fen":"1"}})"},
                      UnreadableCase{"unknownTrace", R"({"user":"a","kind":"payment","state":"open","fen":"1","trace":{"what":"gift","fen":"1"}})"},
                      UnreadableCase{"fenNotANumber", R"({"user":"a","kind":"withdrawal","state":"open","fen":"ten","trace":{"what":"withdrawal","fen":"1"}})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MoneyOutcomeStore, ADocumentThatCannotBeReadHoldsNothing)
{
    UserDefaults::standard().setObject(QStringLiteral("{not json"), AppKeys::kMoneyOutcomes);
    const MoneyOutcomeStore::Document document = MoneyOutcomeStore::load();
    EXPECT_TRUE(document.followed.isEmpty());
    EXPECT_TRUE(document.known.isEmpty());
    MoneyOutcomeStore::save({});
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kMoneyOutcomes)) << "nothing followed leaves nothing on disk";
}

} // namespace
