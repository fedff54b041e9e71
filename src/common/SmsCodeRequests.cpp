/*
 * Starts the two SMS-code requests through a form's ScreenRequest slot and turns each answer into
 * a plain callback.
 */
#include "common/SmsCodeRequests.h"

#include "core/BaseViewController.h"
#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

#include <QJsonObject>

namespace SmsCodeRequests {

void requestCode(ScreenRequest<MobileCodeNetApi> &slot, const QString &phone, BaseViewController *form,
                 std::function<void(const std::optional<QString> &sessionId)> sent, qint64 type)
{
    slot.start(form, new MobileCodeNetApi(phone, type), BaseNetApi::LoadingRole, [sent = std::move(sent)](MobileCodeNetApi *request) {
        // Any answer that is not correct ends here without calling `sent`. Because requestCode
        // passes no failure block, the caller hears nothing on failure.
        if (!request->isCorrectResult())
            return;
        const std::optional<QJsonObject> data = ResponseReader::dataObject(request->responseString());
        sent(data ? std::optional<QString>(strForKey(*data, QStringLiteral("sessionId"))) : std::nullopt);
    });
}

void checkCode(ScreenRequest<MobileCheckNetApi> &slot, const QString &phone, const QString &code, const QString &sessionId,
               BaseViewController *form, std::function<void(bool accepted)> checked)
{
    // The second block reports false on failure, so a failed check also ends with a call to
    // `checked`, not with silence.
    slot.start(
        form, new MobileCheckNetApi(phone, code, sessionId), BaseNetApi::LoadingRole,
        [checked](MobileCheckNetApi *request) { checked(request->isCorrectResult()); }, [checked](MobileCheckNetApi *) { checked(false); });
}

} // namespace SmsCodeRequests
