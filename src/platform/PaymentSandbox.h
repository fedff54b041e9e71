#pragma once

#include <QMap>
#include <QString>

#include <functional>

// The local payment sandbox the payment stand-ins use in a running client (setting
// "payment_sandbox_url", the sample server): instead of answering at once with a scripted
// result, a stand-in shows its own sheet, plainly marked as a stand-in, where the user chooses
// success, failure or cancel; the choice is reported to the sandbox ("POST /sandbox/pay/notify"),
// which settles the prepared payment, and only then does the stand-in reopen the app with its
// return URL. The notice carries the app's cookies of the sandbox: the sandbox proves with them
// that it comes from the payer's own sheet. Tests leave the setting empty and keep their
// scripted results.
class PaymentSandbox
{
public:
    // What the user chose on the sheet, as the sandbox settled it.
    enum class Outcome { Success, Failure, Cancel };
    using Completion = std::function<void(Outcome outcome)>;

    // The path the choice is reported to, below the sandbox URL.
    static inline const QString kNotifyPath = QStringLiteral("/sandbox/pay/notify");

    // Whether the setting names a sandbox the client may reach.
    [[nodiscard]] static bool isEnabled();
    // The sandbox's notify URL (empty when not enabled).
    [[nodiscard]] static QString notifyUrl();

    // Shows the sheet of `channel` ("alipay", "wechat", "unionpay", titled `serviceName`) for the
    // prepared payment `prepayId`, reports the choice with `fields` added and calls `done` once:
    // a success the sandbox did not accept (or could not be told of) ends as a failure. Without a
    // window (or when not enabled) `done` gets a failure.
    static void present(const QString &channel, const QString &serviceName, const QString &prepayId,
                        const QMap<QString, QString> &fields, Completion done);

    PaymentSandbox() = delete;
};
