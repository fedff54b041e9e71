#include "orders/UPPayUtil.h"

#include "orders/PaymentChannelOwner.h"

#include "core/AppKeys.h"
#include "core/AppServices.h"

#include "platform/Hud.h"
#include "platform/UnionPayService.h"

#include <QUrl>

bool UPPayUtil::uppayWithTN(const QString &transactionNumber, QObject *controller)
{
    return UnionPayService::shared().startPay(transactionNumber, AppKeys::kReturnScheme, kMode, controller);
}

void UPPayUtil::handleURL(const QUrl &url)
{
    UnionPayService::shared().handlePaymentResult(url, [](const QString &code, const QVariantMap &) {
        // The result is the news of the user who paid, never of another signed in since.
        if (!PaymentChannelOwner::isToldNow())
            return;
        if (code == QLatin1String("success")) {
            Hud::showText(QStringLiteral("支付成功"));
            if (AppServices *app = AppServices::shared())
                app->postPaySuccessNotiDelay();
        } else if (code == QLatin1String("fail")) {
            Hud::showText(QStringLiteral("支付失败"));
        } else if (code == QLatin1String("cancel")) {
            Hud::showText(QStringLiteral("支付取消"));
        }
    });
}
