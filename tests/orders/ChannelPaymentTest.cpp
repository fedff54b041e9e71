// The outside payments under way: what a channel comes back with is told by the payment it names,
// once, and a payment whose channel never came back is dropped once newer ones push it out.
#include "orders/ChannelPayment.h"

#include "model/GlobalData.h"
#include "model/UserInfoModel.h"

#include <QJsonObject>
#include <QObject>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

void signIn(const QString &userName, const QString &session)
{
    GlobalData::sharedInstance()->setSelfInfo(
        UserInfoModel(QJsonObject{{QStringLiteral("userName"), userName}, {QStringLiteral("sessionId"), session}}));
}

class ChannelPaymentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ChannelPayment::reset();
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
    QObject page;
};

// Who paid, who is signed in when the channel comes back, and what the result is then.
struct ReturnedCase
{
    const char *name;
    const char *payer; // nullptr: nobody was signed in
    const char *backThen; // nullptr: nobody is
    const char *named; // the reference the result names
    std::optional<const char *> told; // nullopt: nothing is told; else the reference the success names
};

void PrintTo(const ReturnedCase &row, std::ostream *os)
{
    *os << row.name;
}

class ChannelPaymentReturnedTest : public ChannelPaymentTest, public ::testing::WithParamInterface<ReturnedCase>
{
};

TEST_P(ChannelPaymentReturnedTest, IsTheNewsOfThePaymentItNames)
{
    const ReturnedCase &row = GetParam();
    if (row.payer)
        signIn(QString::fromUtf8(row.payer), QStringLiteral("SID-1"));
    ChannelPayment::start(QStringLiteral("PAY-1"), &page);
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    if (row.backThen)
        signIn(QString::fromUtf8(row.backThen), QStringLiteral("SID-2"));
    const std::optional<QString> told = ChannelPayment::returned(QString::fromUtf8(row.named));
    ASSERT_EQ(told.has_value(), row.told.has_value());
    if (told) {
        EXPECT_EQ(*told, QString::fromUtf8(*row.told));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelPaymentReturnedTest,
    ::testing::Values(ReturnedCase{"itsPayerBack", "pmq_sample", "pmq_sample", "PAY-1", "PAY-1"},
                      ReturnedCase{"nobodySignedIn", "pmq_sample", nullptr, "PAY-1", "PAY-1"},
                      ReturnedCase{"anotherUserSignedIn", "pmq_sample", "pmq_linyi", "PAY-1", std::nullopt},
                      // No payment under way: told as it says, and no page's.
                      ReturnedCase{"anotherPayment", "pmq_sample", "pmq_linyi", "PAY-2", ""},
                      ReturnedCase{"noPayment", "pmq_sample", "pmq_sample", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChannelPaymentTest, APaymentComesBackOnce)
{
    ChannelPayment::start(QStringLiteral("PAY-1"), &page);
    const std::optional<ChannelPayment> payment = ChannelPayment::take(QStringLiteral("PAY-1"));
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->page(), &page);
    EXPECT_FALSE(ChannelPayment::take(QStringLiteral("PAY-1"))) << "a payment came back twice";
    EXPECT_EQ(ChannelPayment::returned(QStringLiteral("PAY-1")), QString());
}

TEST_F(ChannelPaymentTest, TheOldestPaymentsGoPastTheBound)
{
    for (int i = 0; i <= ChannelPayment::kMaxUnderWay; ++i)
        ChannelPayment::start(QStringLiteral("PAY-%1").arg(i), &page);
    EXPECT_FALSE(ChannelPayment::take(QStringLiteral("PAY-0"))) << "the oldest stayed past the bound";
    for (int i = 1; i <= ChannelPayment::kMaxUnderWay; ++i)
        EXPECT_TRUE(ChannelPayment::take(QStringLiteral("PAY-%1").arg(i))) << "PAY-" << i << " went before its time";
}

// A payment started again (the same reference prepared anew) is one payment: its latest start.
TEST_F(ChannelPaymentTest, AReferenceStartedAgainIsOnePaymentOfItsLatestStart)
{
    QObject again;
    signIn(QStringLiteral("pmq_sample"), QStringLiteral("SID-1"));
    ChannelPayment::start(QStringLiteral("PAY-1"), &page);
    signIn(QStringLiteral("pmq_linyi"), QStringLiteral("SID-2"));
    ChannelPayment::start(QStringLiteral("PAY-1"), &again);
    const std::optional<ChannelPayment> payment = ChannelPayment::take(QStringLiteral("PAY-1"));
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->page(), &again);
    EXPECT_TRUE(payment->isToldNow());
    EXPECT_FALSE(ChannelPayment::take(QStringLiteral("PAY-1")));
}

} // namespace
