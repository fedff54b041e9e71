#include "common/SmsCodeRequests.h"

#include "core/BaseViewController.h"
#include "core/DictionaryAdditional.h"
#include "net/MobileCheckNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "net/ResponseReader.h"

#include <QJsonObject>

namespace SmsCodeRequests {

void requestCode(QPointer<MobileCodeNetApi> &slot, const QString &phone, BaseViewController *form,
                 std::function<void(const std::optional<QString> &sessionId)> sent, qint64 type)
{
    if (slot)
        slot->discard();
    auto *api = new MobileCodeNetApi(phone, type, form);
    slot = api;
    api->setNetLoadingDelegate(form);
    QPointer<BaseViewController> alive(form);
    api->startWithCompletionBlockWithSuccess(
        [alive, sent = std::move(sent)](BaseNetApi *request) {
            if (!alive || !request->isCorrectResult())
                return;
            const std::optional<QJsonObject> data = ResponseReader::dataObject(request->responseString());
            sent(data ? std::optional<QString>(strForKey(*data, QStringLiteral("sessionId"))) : std::nullopt);
        },
        [](BaseNetApi *) {});
}

void checkCode(QPointer<MobileCheckNetApi> &slot, const QString &phone, const QString &code, const QString &sessionId,
               BaseViewController *form, std::function<void(bool accepted)> checked)
{
    if (slot)
        slot->discard();
    auto *api = new MobileCheckNetApi(phone, code, sessionId, form);
    slot = api;
    api->setNetLoadingDelegate(form);
    QPointer<BaseViewController> alive(form);
    api->startWithCompletionBlockWithSuccess(
        [alive, checked](BaseNetApi *request) {
            if (alive)
                checked(request->isCorrectResult());
        },
        [alive, checked](BaseNetApi *) {
            if (alive)
                checked(false);
        });
}

} // namespace SmsCodeRequests
