#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// The user's bound bank card; also what the bind-card page sends.
// Server values are kept as text: a missing or null value reads as "".
class BankModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    BankModel() = default;
    // A record filled from one server object.
    explicit BankModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static BankModel initWithDic(const QJsonObject &dic);

    // The card number.
    const QString &cardId() const { return m_cardId; }
    // Sets the card number.
    void setCardId(const QString &cardId) { m_cardId = cardId; }
    // The holder's ID-card number.
    const QString &certifId() const { return m_certifId; }
    // Sets the holder's ID-card number.
    void setCertifId(const QString &certifId) { m_certifId = certifId; }
    // The card holder's name.
    const QString &name() const { return m_name; }
    // Sets the card holder's name.
    void setName(const QString &name) { m_name = name; }
    // The name of the card's bank.
    const QString &cardBank() const { return m_cardBank; }
    // Sets the name of the card's bank.
    void setCardBank(const QString &cardBank) { m_cardBank = cardBank; }
    // The SMS verification code typed on the bind-card page.
    const QString &identifying() const { return m_identifying; }
    // Sets the SMS verification code typed on the bind-card page.
    void setIdentifying(const QString &identifying) { m_identifying = identifying; }

private:
    QString m_cardId;
    QString m_certifId;
    QString m_name;
    QString m_cardBank;
    QString m_identifying;
};
