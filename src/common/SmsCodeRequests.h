#pragma once

#include "net/MobileCheckNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "net/ScreenRequest.h"

#include <QString>

#include <functional>
#include <optional>

class BaseViewController;

// The SMS-code requests the registration, recovery and phone-change forms and the bank-card
// binding share. Each one takes the place of the form's earlier request of its kind (kept in
// `slot`) and shows the form's loading panel; the form owns it.
namespace SmsCodeRequests {

// Asks for a code of kind `type` for `phone` (MobileCodeNetApi: 1 the signed-in bank-card code,
// 0 the others). On a correct answer `sent` runs with the code session's "sessionId" from the
// answer's "data", or with nothing when the answer has no "data" object.
void requestCode(ScreenRequest<MobileCodeNetApi> &slot, const QString &phone, BaseViewController *form,
                 std::function<void(const std::optional<QString> &sessionId)> sent, qint64 type = 0);

// Has the server check `code` for `phone` in the code session `sessionId`; `checked` runs with
// whether the server accepted it (false also when no answer came).
void checkCode(ScreenRequest<MobileCheckNetApi> &slot, const QString &phone, const QString &code, const QString &sessionId,
               BaseViewController *form, std::function<void(bool accepted)> checked);

} // namespace SmsCodeRequests
