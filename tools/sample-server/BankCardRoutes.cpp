/*
 * Implements the bank-card routes of SampleApi. The constructor loads a prefix-to-bank table from
 * a CSV, and static validators check the holder's name, the ID number and the card number. The
 * handlers read and write the cards table through the API's database and keep the user's profile
 * JSON in step. bind checks every field and the bank before it uses up the SMS code, then stores
 * the card. unbind deletes it. withdraw needs a bound card, lowers the profile balance and adds a
 * fund record. The handlers are private, so they are reached only through the lambdas that install
 * registers.
 */
#include "BankCardRoutes.h"

#include "SampleApi.h"
#include "SampleDatabase.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#ifndef PMQ_SAMPLE_BANK_BINS_FILE
// The build can set the file name; otherwise this relative name is resolved against the working
// directory.
#define PMQ_SAMPLE_BANK_BINS_FILE "bank_card_bins.csv"
#endif

namespace {

bool allDigits(const std::string &text)
{
    // Empty text does not count as digits, so "" fails every check built on this.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The code points of a UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> codePoints(const std::string &utf8)
{
    std::vector<char32_t> points;
    // The lead byte's high bits give a length of 1 to 4, and each continuation byte adds 6 bits.
    // Example: E4 B8 AD gives 0x04, then 0x138, then 0x4E2D.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text makes the whole text invalid.
        if (i + length > utf8.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// The last four digits of a card number, for the record's remark.
std::string lastFour(const std::string &number)
{
    // A number of four or fewer characters is returned whole.
    return number.size() > 4 ? number.substr(number.size() - 4) : number;
}

} // namespace

std::filesystem::path BankCardRoutes::defaultBankBinsFile()
{
    return std::filesystem::path(PMQ_SAMPLE_BANK_BINS_FILE);
}

BankCardRoutes::BankCardRoutes(SampleApi &api, const std::filesystem::path &bankBinsFile)
    : m_api(api)
{
    // If the file cannot be read, the table stays empty and every binding is refused as an
    // unsupported card. Only lines of the form digits,name are kept. The name is everything after
    // the first comma, quotes included. The header is dropped because its prefix is not digits,
    // and a repeated prefix keeps the last name.
    std::ifstream in(bankBinsFile);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t comma = line.find(',');
        if (line.empty() || line.front() == '#' || comma == std::string::npos)
            continue;
        const std::string prefix = line.substr(0, comma);
        if (allDigits(prefix))
            m_bankBins[prefix] = line.substr(comma + 1);
    }
}

void BankCardRoutes::install()
{
    m_api.addRoute("getBoundBankCard", [this](const Args &, const Json *user) { return boundCard(user); });
    m_api.addRoute("bindBankCard", [this](const Args &args, const Json *user) { return bind(args, user); });
    m_api.addRoute("unBindingBankCard", [this](const Args &, const Json *user) { return unbind(user); });
    // Only withdraw is registered with RouteKind::Money.
    m_api.addRoute("withDraw", [this](const Args &args, const Json *user) { return withdraw(args, user); }, SampleApi::RouteKind::Money);
}

std::string BankCardRoutes::bankNameOf(const std::string &cardNumber) const
{
    // Tries prefixes from the longest (8 digits, or the whole number if shorter) down to 2, so the
    // longest known prefix wins. A number under 2 characters gives "".
    for (std::size_t length = std::min<std::size_t>(8, cardNumber.size()); length >= 2; --length) {
        const auto it = m_bankBins.find(cardNumber.substr(0, length));
        if (it != m_bankBins.end())
            return it->second;
    }
    return std::string();
}

bool BankCardRoutes::isHolderName(const std::string &utf8)
{
    const std::optional<std::vector<char32_t>> points = codePoints(utf8);
    // Needs valid UTF-8 and at least two code points, not bytes: one ideograph takes three bytes
    // but counts once.
    if (!points || points->size() < 2)
        return false;
    for (char32_t point : *points) {
        if (!((point >= 0x4E00 && point <= 0x9FA5) || point == 0xB7))
            return false;
    }
    return true;
}

bool BankCardRoutes::isIdNumber(const std::string &text)
{
    if (text.size() != 15 && text.size() != 18)
        return false;
    const char last = text.back();
    // Example: 17 digits followed by X passes, and so do 15 digits. An x anywhere but last fails.
    return allDigits(text.substr(0, text.size() - 1)) && ((last >= '0' && last <= '9') || last == 'x' || last == 'X');
}

std::string BankCardRoutes::maskedCardNumber(const std::string &number)
{
    return "**** **** **** " + lastFour(number);
}

bool BankCardRoutes::isCardNumber(const std::string &text)
{
    // Only length and digits are checked here; the Luhn check and the bank lookup come later in
    // bind.
    return (text.size() == 16 || text.size() == 19) && allDigits(text);
}

bool BankCardRoutes::passesLuhn(const std::string &digits)
{
    if (!allDigits(digits))
        return false;
    int sum = 0;
    bool doubled = false;
    // Walks from the right, doubling every second digit and subtracting 9 when the double is over
    // 9. Example: 79927398713 sums to 70, which divides by 10, so it passes.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it - '0';
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

std::optional<BankCardRoutes::Card> BankCardRoutes::cardOf(const std::string &userName) const
{
    // Only the first matching row is used. Its columns are selected in the order of Card's fields.
    const std::vector<SampleDatabase::Row> rows =
        m_api.database().rows("SELECT holder, bank, number, idNumber FROM cards WHERE userName = ?", {userName});
    if (rows.empty())
        return std::nullopt;
    return Card{rows[0][0], rows[0][1], rows[0][2], rows[0][3]};
}

BankCardRoutes::Json BankCardRoutes::boundCard(const Json *user) const
{
    // A null user means there is no live session; each handler answers this way before doing
    // anything else.
    if (!user)
        return SampleApi::expired();
    const std::optional<Card> card = cardOf(user->value("userName", std::string()));
    // Having no card is still a success, just without data.
    if (!card)
        return SampleApi::ok();
    // The ID-card number stays on the server, and the card number leaves it masked, as a bank's does.
    return SampleApi::ok(
        Json{{"name", card->holder}, {"cardBank", card->bank}, {"cardId", maskedCardNumber(card->number)}});
}

BankCardRoutes::Json BankCardRoutes::bind(const Args &args, const Json *user)
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = user->value("userName", std::string());
    // One card per user: an existing card refuses a new binding before any field is checked.
    if (cardOf(userName))
        return SampleApi::fail("已绑定银行卡,请先解除绑定");
    const std::string holder = SampleApi::argument(args, "name");
    const std::string idNumber = SampleApi::argument(args, "certifId");
    const std::string number = SampleApi::argument(args, "cardId");
    if (!isHolderName(holder))
        return SampleApi::fail("持卡人姓名格式不正确");
    if (!isIdNumber(idNumber))
        return SampleApi::fail("身份证号格式不正确");
    if (!isCardNumber(number))
        return SampleApi::fail("银行卡格式不正确");
    const std::string bank = bankNameOf(number);
    // A number that fails Luhn and one whose prefix names no bank get the same refusal.
    if (!passesLuhn(number) || bank.empty())
        return SampleApi::fail("暂时不支持此类银行卡");
    // Checked last, so a card refused for its own fields leaves the code for the next try.
    const std::string problem = m_api.useSignedInCode(user->value("phone", std::string()), SampleApi::argument(args, "identifying"));
    // Non-empty text from the API is the reason the SMS code was refused, and it is passed to the
    // client unchanged.
    if (!problem.empty())
        return SampleApi::fail(problem);
    // The full card and ID numbers are stored; only boundCard masks them on the way out.
    m_api.database().run("INSERT INTO cards (userName, holder, bank, number, idNumber) VALUES (?, ?, ?, ?, ?)",
                         {userName, holder, bank, number, idNumber});
    setCardCount(userName, true);
    return SampleApi::ok();
}

BankCardRoutes::Json BankCardRoutes::unbind(const Json *user)
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = user->value("userName", std::string());
    // Zero rows affected means nothing was bound, which is reported as a failure.
    if (m_api.database().run("DELETE FROM cards WHERE userName = ?", {userName}) == 0)
        return SampleApi::fail("您还没有绑定银行卡");
    setCardCount(userName, false);
    return SampleApi::ok();
}

BankCardRoutes::Json BankCardRoutes::withdraw(const Args &args, const Json *user)
{
    if (!user)
        return SampleApi::expired();
    const std::string userName = user->value("userName", std::string());
    const std::optional<Card> card = cardOf(userName);
    if (!card)
        return SampleApi::fail("请先绑定银行卡");
    const std::string amount = SampleApi::argument(args, "amount");
    // Whole fen only, and far inside 64 bits.
    if (!allDigits(amount) || amount.size() > 15)
        return SampleApi::fail("提现金额不正确");
    const std::int64_t fen = std::stoll(amount);
    // Example: "999" is 9.99 yuan and is refused; "1000" is exactly the minimum and passes.
    if (fen < kMinimumWithdrawalFen)
        return SampleApi::fail("提现最小金额为10元");
    Json *profile = m_api.profileOf(userName);
    if (!profile)
        return SampleApi::expired();
    // The protocol has no key that tells a request sent again from a new one: the same
    // withdrawal of a user within seconds is taken as sent twice.
    if (m_api.isRecentRepeat(userName, "withDraw", args))
        return SampleApi::fail("相同的提现申请刚刚已提交,请勿重复提交");
    const std::int64_t held = SampleApi::balanceOf(*profile);
    if (fen > held)
        return SampleApi::fail("余额不足");
    (*profile)["balance"] = std::to_string(held - fen);
    m_api.noteDone(userName, "withDraw", args);
    m_api.funds().add(userName, Json{{"time", SampleApi::localTimeText("%Y-%m-%d %H:%M")},
                                     {"type", "0"},
                                     {"status", "提现"},
                                     {"price", std::to_string(-fen)},
                                     {"comment", "提现至" + card->bank + "(尾号" + lastFour(card->number) + ")"}});
    return SampleApi::ok();
}

void BankCardRoutes::setCardCount(const std::string &userName, bool bound)
{
    // A user with no profile is left unchanged.
    if (Json *profile = m_api.profileOf(userName))
        (*profile)["bankCardNum"] = bound ? "1" : "0";
}
