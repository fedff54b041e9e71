#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class SampleApi;

// The bank card of the sample server: "getBoundBankCard" gives the signed-in user's card
// ("name", "cardBank", "cardId" masked but for its last four digits; no "cardId" when none is
// bound); "bindBankCard" binds one card
// per user with the SMS code last sent to the account's phone by "getCheckCode4ChgMobile" (still
// valid, used up by the binding), checking the holder, the ID-card number and the card number
// again and naming the bank by the card's prefix; "unBindingBankCard" removes it; "withDraw"
// pays whole fen, at least kMinimumWithdrawalFen and at most the balance, out to a bound card:
// the balance drops and a fund record "提现" with the negative amount is added. Each sets the
// profile's "bankCardNum" to what is bound. The cards are kept in the server's database;
// everything runs under the API's one lock.
class BankCardRoutes
{
public:
    using Json = nlohmann::ordered_json;
    using Args = std::map<std::string, std::string>;

    // The smallest withdrawal, in fen (10 yuan).
    static constexpr std::int64_t kMinimumWithdrawalFen = 1000;

    // The card-prefix list the client's database is built from, checked in among its resources.
    static std::filesystem::path defaultBankBinsFile();

    // Routes over the users of `api`, naming banks from `bankBinsFile` ("card_bin,bank_name" lines).
    BankCardRoutes(SampleApi &api, const std::filesystem::path &bankBinsFile);

    // Adds the four routes to the API.
    void install();
    // The issuing bank of a card number by its longest known prefix of 2 to 8 digits; "" when none is known.
    [[nodiscard]] std::string bankNameOf(const std::string &cardNumber) const;

    // A holder's name: at least two characters, each a CJK ideograph (U+4E00 to U+9FA5) or the middle dot.
    [[nodiscard]] static bool isHolderName(const std::string &utf8);
    // An ID-card number: 14 or 17 digits and then a digit, "x" or "X".
    [[nodiscard]] static bool isIdNumber(const std::string &text);
    // A card number as the server sends it: every digit but the last four masked ("**** **** **** 8903").
    [[nodiscard]] static std::string maskedCardNumber(const std::string &number);
    // A card number of exactly 16 or 19 digits.
    [[nodiscard]] static bool isCardNumber(const std::string &text);
    // Whether the last digit of a number of digits is the Luhn check digit of the others.
    [[nodiscard]] static bool passesLuhn(const std::string &digits);

private:
    struct Card
    {
        std::string holder;
        std::string bank;
        std::string number;
        std::string idNumber;
    };

    // The card bound by `userName`, if any.
    std::optional<Card> cardOf(const std::string &userName) const;
    Json boundCard(const Json *user) const;
    Json bind(const Args &args, const Json *user);
    Json unbind(const Json *user);
    Json withdraw(const Args &args, const Json *user);
    void setCardCount(const std::string &userName, bool bound);

    SampleApi &m_api;
    // Bank names by card prefix.
    std::map<std::string, std::string> m_bankBins;
};
