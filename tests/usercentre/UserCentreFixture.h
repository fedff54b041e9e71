#pragma once

#include "support/PhoneStackFixture.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QString>

// A phone window whose navigation stack holds a plain screen at its root, the request layer
// pointed at a fake server, the stored state of a fresh install, and helpers to sign a user in
// and drive the user-centre screens.
class UserCentreFixture : public PhoneStackFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs a user in locally with the fields given (a session id "SID-1" unless given).
    static void signIn(QJsonObject fields);
    // Types into a field as a user would (Chinese arrives as an input method commits it).
    void type(QLineEdit *field, const QString &text);
    // The last request the fake server received for `endpoint` (an empty record when none).
    RecordedRequest lastRequestTo(const QString &endpoint) const;
    // The avatar bucket on the fake server: it hands out credentials (recorded), and the puts and
    // reads of an object get the answers set or queued for objectPath(key).
    void useServerStorage();
    // The fake server's path of the avatar object `key`.
    static QString objectPath(const QString &key);
};
