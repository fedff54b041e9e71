#pragma once

#include <QMap>
#include <QObject>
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
// The notice settles a payment, so it goes out once; when its answer is lost the payment may
// have been settled all the same, which only the server's orders can tell. The shared instance
// says when each notice went and how it ended, for the app to follow such a payment up.
class PaymentSandbox : public QObject
{
    Q_OBJECT
public:
    // What the user chose on the sheet, as the sandbox settled it; Unknown: a success was
    // reported but no answer came, so the sandbox may or may not have settled it.
    enum class Outcome { Success, Failure, Cancel, Unknown };
    Q_ENUM(Outcome)
    using Completion = std::function<void(Outcome outcome)>;

    // The path the choice is reported to, below the sandbox URL.
    static inline const QString kNotifyPath = QStringLiteral("/sandbox/pay/notify");

    // The instance that tells of the notices.
    static PaymentSandbox &shared();

    // Whether the setting names a sandbox the client may reach.
    [[nodiscard]] static bool isEnabled();
    // The sandbox's notify URL (empty when not enabled).
    [[nodiscard]] static QString notifyUrl();

    // Shows the sheet of `channel` ("alipay", "wechat", "unionpay", titled `serviceName`) for the
    // prepared payment `prepayId`, reports the choice with `fields` added and calls `done` once:
    // a success the sandbox refused (or that never reached it) ends as a failure, one whose
    // answer was lost as Unknown. Without a window (or when not enabled) `done` gets a failure.
    static void present(const QString &channel, const QString &serviceName, const QString &prepayId,
                        const QMap<QString, QString> &fields, Completion done);
    // What every notice asks before it goes: whether the payment `prepayId` may still be settled
    // (its payer is still the one signed in, and the app follows it). A notice refused goes
    // nowhere and the sheet ends with no result: the channel tells nothing of a payer who left.
    // None set: every notice goes.
    using NoticeGate = std::function<bool(const QString &prepayId)>;
    static void setNoticeGate(NoticeGate gate);
    // Closes the sheet of `prepayId`, if it still shows (its payer is gone): nobody chose on it,
    // so no result comes back.
    static void cancelSheet(const QString &prepayId);

signals:
    // The user's choice on the sheet of `prepayId` is on its way to the sandbox.
    void noticeSent(const QString &prepayId);
    // The notice of `prepayId` ended with `outcome` (before the stand-in reopens the app).
    void noticeEnded(const QString &prepayId, PaymentSandbox::Outcome outcome);

private:
    PaymentSandbox() = default;
};
