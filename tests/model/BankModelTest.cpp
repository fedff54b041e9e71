/*
 * Checks BankModel both as read from a bound-card record and as filled field by field on an empty
 * record by the card-binding page, comparing fields as text through readsAs.
 */
#include "model/BankModel.h"

#include "RecordFixture.h"

namespace {

TEST(BankModelTest, BoundCardFromItsKeys)
{
    // The JSON carries identifying on purpose, because the model must ignore it, and the null
    // cardBank must read as empty text.
    const BankModel bank = BankModel::initWithDic(jsonObject(R"({
        "cardId": "6217001234567890122", "certifId": "37010219800101123X", "name": "张三", "cardBank": null,
        "identifying": "1234"
    })"));
    EXPECT_TRUE(readsAs(bank.cardId(), "6217001234567890122"));
    EXPECT_TRUE(readsAs(bank.certifId(), "37010219800101123X"));
    EXPECT_TRUE(readsAs(bank.name(), "张三"));
    EXPECT_TRUE(readsAs(bank.cardBank(), ""));
    EXPECT_TRUE(bank.identifying().isEmpty()) << "the SMS code is never read from JSON";
}

TEST(BankModelTest, TheBindPageFillsAnEmptyRecord)
{
    BankModel bank;
    bank.setName(QStringLiteral("李四"));
    bank.setCardId(QStringLiteral("4111111111111111"));
    bank.setCertifId(QStringLiteral("370102800101123"));
    bank.setIdentifying(QStringLiteral("5678"));
    bank.setCardBank(QStringLiteral("银行"));
    EXPECT_TRUE(readsAs(bank.name(), "李四"));
    EXPECT_TRUE(readsAs(bank.cardId(), "4111111111111111"));
    EXPECT_TRUE(readsAs(bank.certifId(), "370102800101123"));
    EXPECT_TRUE(readsAs(bank.identifying(), "5678"));
    EXPECT_TRUE(readsAs(bank.cardBank(), "银行"));
}

} // namespace
