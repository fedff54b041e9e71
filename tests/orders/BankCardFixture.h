#pragma once

#include "OrderScreenFixture.h"

#include <QJsonObject>
#include <QString>

class QLineEdit;

// The wallet pages' fixture: the order screens' window and timers, with every answer of the
// fake server scripted per endpoint (a correct empty answer when none is set) and a signed-in
// user whose phone, balance and card count the test gives. The card, ID and code are made up.
class BankCardFixture : public OrderScreenFixture
{
protected:
    static inline const QString kHolder = QStringLiteral("张三");
    static inline const QString kBank = QStringLiteral("中国农业银行");
    static inline const QString kCard = QStringLiteral("6228480012345678903");
    static inline const QString kIdNumber = QStringLiteral("37130219900520001X");
    static inline const QString kCode = QStringLiteral("246810");
    static inline const QString kSession = QStringLiteral("SID-28");

    void SetUp() override;

    // Signs a user in locally (no field for an empty value).
    static void signInUser(const QString &phone, const QString &balance, const QString &bankCardNum);
    // The signed-in user's card count ("" when nobody is signed in).
    static QString bankCardNum();
    // The data of a correct "getBoundBankCard" answer with the made-up card (kHolder, kBank, kCard), as recorded.
    static QJsonObject cardData();
    // Waits until `count` requests to `endpoint` arrived.
    bool waitForRequests(const QString &endpoint, int count, int timeoutMs = 3000) const;
    // Waits until the stack's top is the root again (the page left).
    bool waitUntilBackAtRoot(int timeoutMs = 3000) const;
    // Focuses the field, clears it and types `text` as a user would (through the input method
    // for what the keyboard has no key for).
    void typeInto(QLineEdit *field, const QString &text);
};
