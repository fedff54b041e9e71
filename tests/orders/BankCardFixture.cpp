/*
 * Implements the wallet fixture's helpers. SetUp leaves the fake server with no handler and an ok
 * default reply, so each test scripts its own answers. signInUser and bankCardNum write and read
 * the user held by GlobalData. cardData loads a recorded getBoundBankCard answer, and the wait
 * helpers poll with QTest::qWaitFor.
 */
#include "BankCardFixture.h"

#include "support/RecordedAnswers.h"

#include "model/GlobalData.h"

#include <QLineEdit>
#include <QTest>

void BankCardFixture::SetUp()
{
    // The base SetUp runs first, so the server reset below is not undone by it.
    OrderScreenFixture::SetUp();
    // Each test scripts its own answers.
    server.setHandler(nullptr);
    server.setDefaultReply(FakeServer::Reply::ok());
}

void BankCardFixture::signInUser(const QString &phone, const QString &balance, const QString &bankCardNum)
{
    QJsonObject user{{QStringLiteral("userName"), QStringLiteral("pmq_sample")}, {QStringLiteral("sessionId"), kSession}};
    // Each empty argument leaves its key out, so signInUser("13800138000", "", "1") stores a user
    // with no balance field at all.
    if (!phone.isEmpty())
        user.insert(QStringLiteral("phone"), phone);
    if (!balance.isEmpty())
        user.insert(QStringLiteral("balance"), balance);
    if (!bankCardNum.isEmpty())
        user.insert(QStringLiteral("bankCardNum"), bankCardNum);
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
}

QString BankCardFixture::bankCardNum()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? user->bankCardNum() : QString();
}

QJsonObject BankCardFixture::cardData()
{
    return Recorded::data(QStringLiteral("getBoundBankCard"), QStringLiteral("card-of-zhang-san.json"));
}

bool BankCardFixture::waitForRequests(const QString &endpoint, int count, int timeoutMs) const
{
    // The wait uses ">=", so requests beyond `count` still satisfy it.
    return QTest::qWaitFor([&] { return requestsTo(endpoint).size() >= count; }, timeoutMs);
}

bool BankCardFixture::waitUntilBackAtRoot(int timeoutMs) const
{
    return waitUntilTop(root, timeoutMs);
}

void BankCardFixture::typeInto(QLineEdit *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    field->clear();
    // An ASSERT failing here returns only from this helper, not from the calling test.
    ASSERT_TRUE(driver->typeInto(field, text));
}
