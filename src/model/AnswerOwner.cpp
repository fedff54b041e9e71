/*
 * Decides whether an answer tagged with the user and session of its request still belongs to
 * whoever is signed in. Each check compares against GlobalData's selfInfo at that moment. A
 * non-empty user key decides the match alone. Only a user with an empty key falls back to the
 * session id. Nothing is kept beyond the two strings, so every check reads the current sign-in
 * afresh.
 */
#include "model/AnswerOwner.h"

#include "model/GlobalData.h"
#include "model/UserInfoModel.h"

#include <optional>

namespace {

// Whether `user`, signed in, is the owner: by the user's key, or, for a user known by neither
// name nor phone, by the session alone (two such sign-ins are never taken for one user).
bool isOwnedBy(const UserInfoModel &user, const QString &userKey, const QString &sessionId)
{
    // A stored user with no session counts as signed out and owns nothing.
    if (user.sessionId().isEmpty())
        return false;
    if (!userKey.isEmpty())
        return user.userKey() == userKey;
    return !sessionId.isEmpty() && user.sessionId() == sessionId;
}

} // namespace

AnswerOwner::AnswerOwner(const QString &userKey, const QString &sessionId)
    : m_userKey(userKey)
    , m_sessionId(sessionId)
{
}

AnswerOwner AnswerOwner::signedInNow()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // A record without a session is treated as signed out, giving nobody.
    if (!user || user->sessionId().isEmpty())
        return AnswerOwner();
    return AnswerOwner(user->userKey(), user->sessionId());
}

bool AnswerOwner::isToldNow() const
{
    if (isNobody())
        return true;
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return !user || user->sessionId().isEmpty() || isOwnedBy(*user, m_userKey, m_sessionId);
}

bool AnswerOwner::isSignedInNow() const
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user && isOwnedBy(*user, m_userKey, m_sessionId);
}

bool AnswerOwner::isSameUser(const AnswerOwner &other) const
{
    if (!m_userKey.isEmpty())
        return m_userKey == other.m_userKey;
    // With no key, an empty session matches nothing, so two nobodies are not the same user here
    // even though operator== calls them equal.
    return !m_sessionId.isEmpty() && m_sessionId == other.m_sessionId;
}

bool AnswerOwner::isSessionNow() const
{
    return m_sessionId == GlobalData::sharedInstance()->signedInSessionId();
}

bool AnswerOwner::updateSelfInfo(const QJsonObject &dic) const
{
    return GlobalData::sharedInstance()->updateSelfInfoIf(
        dic, [this](const UserInfoModel &user) { return isOwnedBy(user, m_userKey, m_sessionId); });
}
