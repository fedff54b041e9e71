#include "orders/UPPayUtil.h"

#include "orders/ChannelPayment.h"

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
    UnionPayService::shared().handlePaymentResult(url, [](const QString &code, const QVariantMap &data) {
        // The result is the news of the payment it settles: of its own user, never of another
        // signed in since, and of its own page, never of the one that paid last.
        const std::optional<QString> paid = ChannelPayment::returned(UnionPayService::transactionNumberOf(data));
        if (!paid)
            return;
        if (code == QLatin1String("success")) {
            Hud::showText(QStringLiteral("支付成功"));
            if (AppServices *app = AppServices::shared())
                app->postPaySuccessNotiDelay(*paid);
        } else if (code == QLatin1String("fail")) {
            Hud::showText(QStringLiteral("支付失败"));
        } else if (code == QLatin1String("cancel")) {
            Hud::showText(QStringLiteral("支付取消"));
        }
    });
}
