#pragma once

#include <QString>

class QObject;
class QUrl;

// The UnionPay payment plugin as the app uses it: starting a payment over the pay page and
// reading the result from the return URL.
class UPPayUtil
{
public:
    // The plugin's production mode.
    static inline const QString kMode = QStringLiteral("00");

    // Starts a payment with the server's transaction number over `controller`; false when the plugin cannot start.
    static bool uppayWithTN(const QString &transactionNumber, QObject *controller);
    // Reads the result of a return URL with host "uppayresult" and shows it: "支付成功" (then the
    // delayed payment-success notice naming the payment), "支付失败" or "支付取消"; any other code
    // shows nothing, and nothing shows while another user than that payment's is signed in.
    static void handleURL(const QUrl &url);
};
