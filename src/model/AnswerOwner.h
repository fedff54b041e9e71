#pragma once

#include <QJsonObject>
#include <QString>

// Whose news an answer is: the user (and session) signed in when its request went, or when a
// payment channel was started. What the answer says (a server message, a failure text, a success
// a screen shows, a channel's result) is that user's: it is shown to nobody while another user
// is signed in, and as usual while that user is signed in (with whatever session) or nobody is.
// What the answer says of the session itself (its expiry) counts for that session alone.
class AnswerOwner
{
public:
    // Nobody: an answer to a request that went signed out is whoever's is signed in.
    AnswerOwner() = default;
    // The user `userKey` (UserInfoModel::userKey) signed in with `sessionId`.
    AnswerOwner(const QString &userKey, const QString &sessionId);
    // Whoever is signed in now (nobody when signed out).
    [[nodiscard]] static AnswerOwner signedInNow();

    // The owner's user key ("" for nobody, or for a user with neither name nor phone).
    [[nodiscard]] const QString &userKey() const { return m_userKey; }
    // The session the owner was signed in with ("" for nobody).
    [[nodiscard]] const QString &sessionId() const { return m_sessionId; }
    // Whether nobody owns the answer.
    [[nodiscard]] bool isNobody() const { return m_userKey.isEmpty() && m_sessionId.isEmpty(); }

    // Whether what the answer says may be shown now: nobody owns it, nobody is signed in, or its
    // own user is (whatever the session). False only while another user is signed in.
    [[nodiscard]] bool isToldNow() const;
    // Whether the owner's user is the one signed in now, with whatever session.
    [[nodiscard]] bool isSignedInNow() const;
    // Whether `other` is the same user as the owner (by user key; for a user known by neither
    // name nor phone, by the session alone).
    [[nodiscard]] bool isSameUser(const AnswerOwner &other) const;
    // Whether the session the answer went under is the one signed in now: only then does its
    // expiry sign anybody out.
    [[nodiscard]] bool isSessionNow() const;
    // Merges `dic` from the answer into the signed-in user while that is the owner's user (never
    // into another, nor into nobody); whether it merged.
    bool updateSelfInfo(const QJsonObject &dic) const;

    friend bool operator==(const AnswerOwner &, const AnswerOwner &) = default;

private:
    QString m_userKey;
    QString m_sessionId;
};
