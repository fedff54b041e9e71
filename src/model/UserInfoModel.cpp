/*
 * Builds a user record from one server object and can later merge a refreshed object into it,
 * keeping the fields the refresh leaves empty. Both paths store the experience text first and then
 * call setLevels, which turns it into a level from 0 to 11 and a progress fraction toward the next
 * level's start. Only experience below level 9 updates the progress fields; higher levels leave
 * them as they were.
 */
#include "model/UserInfoModel.h"

#include "core/DictionaryAdditional.h"
#include "core/StringUtil.h"

#include <array>

namespace {

// Overwrites the field only when the object gives something for the key, so a merge never clears.
void mergeText(QString &field, const QJsonObject &dic, const QString &key)
{
    const QString value = strForKey(dic, key);
    if (isNonEmptyValue(value))
        field = value;
}

} // namespace

// Unlike setWithDict, every field is overwritten here, so missing keys become empty; the
// invitation key read here is "inviterID".
UserInfoModel::UserInfoModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_sessionId = strForKey(dic, QStringLiteral("sessionId"));
    m_phone = strForKey(dic, QStringLiteral("phone"));
    m_nickName = strForKey(dic, QStringLiteral("nickName"));
    m_sex = strForKey(dic, QStringLiteral("sex"));
    m_birthday = strForKey(dic, QStringLiteral("birthday"));
    m_email = strForKey(dic, QStringLiteral("email"));
    m_inviterID = strForKey(dic, QStringLiteral("inviterID"));
    m_balance = strForKey(dic, QStringLiteral("balance"));
    m_bankCardNum = strForKey(dic, QStringLiteral("bankCardNum"));
    m_imgUrl = strForKey(dic, QStringLiteral("imgUrl"));
    m_address = strForKey(dic, QStringLiteral("address"));
    m_address_name = strForKey(dic, QStringLiteral("address_name"));
    m_address_phone = strForKey(dic, QStringLiteral("address_phone"));
    m_postcode = strForKey(dic, QStringLiteral("postcode"));
    m_nowEXP = strForKey(dic, QStringLiteral("nowExp"));
    // Must follow the nowExp assignment, since setLevels reads m_nowEXP.
    setLevels();
    m_name = strForKey(dic, QStringLiteral("name"));
    m_num = strForKey(dic, QStringLiteral("num"));
    m_time = strForKey(dic, QStringLiteral("time"));
    m_userName = strForKey(dic, QStringLiteral("userName"));
}

UserInfoModel UserInfoModel::initWithDic(const QJsonObject &dic)
{
    return UserInfoModel(dic);
}

// Merges a refresh into an existing user: only keys that carry a value replace fields, so a
// partial object leaves the rest, such as the sessionId, as they were.
void UserInfoModel::setWithDict(const QJsonObject &dic)
{
    mergeText(m_sessionId, dic, QStringLiteral("sessionId"));
    mergeText(m_phone, dic, QStringLiteral("phone"));
    mergeText(m_nickName, dic, QStringLiteral("nickName"));
    mergeText(m_sex, dic, QStringLiteral("sex"));
    mergeText(m_birthday, dic, QStringLiteral("birthday"));
    mergeText(m_email, dic, QStringLiteral("email"));
    // Refreshes spell the invitation key with a lower-case d.
    mergeText(m_inviterID, dic, QStringLiteral("inviterId"));
    mergeText(m_balance, dic, QStringLiteral("balance"));
    mergeText(m_bankCardNum, dic, QStringLiteral("bankCardNum"));
    mergeText(m_imgUrl, dic, QStringLiteral("imgUrl"));
    mergeText(m_address, dic, QStringLiteral("address"));
    mergeText(m_address_name, dic, QStringLiteral("address_name"));
    mergeText(m_address_phone, dic, QStringLiteral("address_phone"));
    mergeText(m_postcode, dic, QStringLiteral("postcode"));
    mergeText(m_nowEXP, dic, QStringLiteral("nowExp"));
    // Runs even when the refresh had no nowExp, recomputing from the experience already kept.
    setLevels();
    mergeText(m_name, dic, QStringLiteral("name"));
    mergeText(m_num, dic, QStringLiteral("num"));
    mergeText(m_time, dic, QStringLiteral("time"));
    mergeText(m_userName, dic, QStringLiteral("userName"));
}

void UserInfoModel::setLevels()
{
    const qint64 e = StringUtil::integerValue(m_nowEXP);
    // Reset on every call, before the early return, so it is 1.0 even for negative experience.
    m_totalProgress = 1.0;
    // Negative experience leaves the level and the progress fields untouched.
    if (e < 0)
        return;

    // Level n (1 to 11) starts at 100 * 2^(n-1) experience points, level 0 at 0.
    static constexpr std::array<qint64, 12> starts = {0,    100,  200,   400,   800,   1600,
                                                      3200, 6400, 12800, 25600, 51200, 102400};
    qint64 level = 0;
    // Walks up while the next start is reached: e = 450 passes 100, 200 and 400 but not 800,
    // giving level 3; e = 0 stays at 0, and any e of 102400 or more stops at 11.
    while (level + 1 < qint64(starts.size()) && e >= starts[size_t(level + 1)])
        ++level;
    m_level = level;

    // The bar is drawn only up to level 8; level 8 shows it full, the top levels keep what the
    // record held before.
    if (level <= 7) {
        const qint64 start = starts[size_t(level)];
        const qint64 next = starts[size_t(level + 1)];
        // For e = 450 at level 3: (450 - 400) / (800 - 400) = 0.125, with 800 stored as the
        // current total.
        m_currentProgress = double(e - start) / double(next - start);
        m_currentTotal = next;
    } else if (level == 8) {
        m_currentProgress = 1.0;
        m_currentTotal = 25600;
    }
}
