#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// The signed-in user (kept in the global state from sign-in to sign-out, merged into by every
// refresh), and also one invited contact of the contact lists. Values are kept as text; the
// level fields are computed from the experience points.
class UserInfoModel : public BaseModel
{
public:
    // An empty record, for forms that fill a few fields by hand.
    UserInfoModel() = default;
    // A record with every text field read from its key ("" when missing), then the levels computed.
    explicit UserInfoModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static UserInfoModel initWithDic(const QJsonObject &dic);

    // Merges a later user object: a field changes only when the object gives it a non-empty
    // value ("inviterId" for the invitation id), then the levels are computed again.
    void setWithDict(const QJsonObject &dic);
    // Computes level, totalProgress, currentProgress and currentTotal from nowEXP.
    void setLevels();

    // Who the user is, for whose money and news something is: the user's name, which stays when
    // the phone number changes (the phone when no name was given); "" when neither is known.
    [[nodiscard]] QString userKey() const { return m_userName.isEmpty() ? m_phone : m_userName; }
    // The session id of the signed-in user, sent with every request made for that user.
    const QString &sessionId() const { return m_sessionId; }
    // Sets the session id of the signed-in user, sent with every request made for that user.
    void setSessionId(const QString &sessionId) { m_sessionId = sessionId; }
    // The mobile number of the user or of a contact.
    const QString &phone() const { return m_phone; }
    // Sets the mobile number of the user or of a contact.
    void setPhone(const QString &phone) { m_phone = phone; }
    // The nickname.
    const QString &nickName() const { return m_nickName; }
    // Sets the nickname.
    void setNickName(const QString &nickName) { m_nickName = nickName; }
    // The sex as the server sends it ("0" a woman).
    const QString &sex() const { return m_sex; }
    // Sets the sex as the server sends it ("0" a woman).
    void setSex(const QString &sex) { m_sex = sex; }
    // The birthday as the server sends it.
    const QString &birthday() const { return m_birthday; }
    // Sets the birthday as the server sends it.
    void setBirthday(const QString &birthday) { m_birthday = birthday; }
    // The e-mail address.
    const QString &email() const { return m_email; }
    // Sets the e-mail address.
    void setEmail(const QString &email) { m_email = email; }
    // The user's own invitation id, put into the invitation QR code and share links.
    const QString &inviterID() const { return m_inviterID; }
    // Sets the user's own invitation id, put into the invitation QR code and share links.
    void setInviterID(const QString &inviterID) { m_inviterID = inviterID; }
    // The wallet balance in fen.
    const QString &balance() const { return m_balance; }
    // Sets the wallet balance in fen.
    void setBalance(const QString &balance) { m_balance = balance; }
    // The number of bound bank cards.
    const QString &bankCardNum() const { return m_bankCardNum; }
    // Sets the number of bound bank cards.
    void setBankCardNum(const QString &bankCardNum) { m_bankCardNum = bankCardNum; }
    // The avatar image URL of the user or of a contact.
    const QString &imgUrl() const { return m_imgUrl; }
    // Sets the avatar image URL of the user or of a contact.
    void setImgUrl(const QString &imgUrl) { m_imgUrl = imgUrl; }
    // The login name, also the push alias and the avatar's storage key.
    const QString &userName() const { return m_userName; }
    // Sets the login name, also the push alias and the avatar's storage key.
    void setUserName(const QString &userName) { m_userName = userName; }
    // The address.
    const QString &address() const { return m_address; }
    // Sets the address.
    void setAddress(const QString &address) { m_address = address; }
    // The addressee.
    const QString &address_name() const { return m_address_name; }
    // Sets the addressee.
    void setAddress_name(const QString &address_name) { m_address_name = address_name; }
    // The addressee's phone.
    const QString &address_phone() const { return m_address_phone; }
    // Sets the addressee's phone.
    void setAddress_phone(const QString &address_phone) { m_address_phone = address_phone; }
    // The postcode.
    const QString &postcode() const { return m_postcode; }
    // Sets the postcode.
    void setPostcode(const QString &postcode) { m_postcode = postcode; }
    // The experience points as text.
    const QString &nowEXP() const { return m_nowEXP; }
    // Sets the experience points as text.
    void setNowEXP(const QString &nowEXP) { m_nowEXP = nowEXP; }
    // The experience level, 0 to 11.
    qint64 level() const { return m_level; }
    // Sets the experience level, 0 to 11.
    void setLevel(qint64 level) { m_level = level; }
    // The full length of the level bar.
    double totalProgress() const { return m_totalProgress; }
    // Sets the full length of the level bar.
    void setTotalProgress(double totalProgress) { m_totalProgress = totalProgress; }
    // The progress within the level, 0.0 to 1.0.
    double currentProgress() const { return m_currentProgress; }
    // Sets the progress within the level, 0.0 to 1.0.
    void setCurrentProgress(double currentProgress) { m_currentProgress = currentProgress; }
    // The experience at which the next level starts.
    qint64 currentTotal() const { return m_currentTotal; }
    // Sets the experience at which the next level starts.
    void setCurrentTotal(qint64 currentTotal) { m_currentTotal = currentTotal; }
    // A spare experience figure.
    qint64 currentExp() const { return m_currentExp; }
    // Sets a spare experience figure.
    void setCurrentExp(qint64 currentExp) { m_currentExp = currentExp; }
    // The display name of an invited contact.
    const QString &name() const { return m_name; }
    // Sets the display name of an invited contact.
    void setName(const QString &name) { m_name = name; }
    // The number of people a first-level contact has invited.
    const QString &num() const { return m_num; }
    // Sets the number of people a first-level contact has invited.
    void setNum(const QString &num) { m_num = num; }
    // When the contact joined.
    const QString &time() const { return m_time; }
    // Sets when the contact joined.
    void setTime(const QString &time) { m_time = time; }

private:
    QString m_sessionId;
    QString m_phone;
    QString m_nickName;
    QString m_sex;
    QString m_birthday;
    QString m_email;
    QString m_inviterID;
    QString m_balance;
    QString m_bankCardNum;
    QString m_imgUrl;
    QString m_userName;
    QString m_address;
    QString m_address_name;
    QString m_address_phone;
    QString m_postcode;
    QString m_nowEXP;
    qint64 m_level = 0;
    double m_totalProgress = 0.0;
    double m_currentProgress = 0.0;
    qint64 m_currentTotal = 0;
    qint64 m_currentExp = 0;
    QString m_name;
    QString m_num;
    QString m_time;
};
