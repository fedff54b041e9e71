#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// The UnionPay payment plugin. A payment is started with the transaction number, the app's
// return scheme, the mode ("00" is production) and the screen that presents the plugin; the
// plugin reopens the app with "<scheme>://uppayresult?code=<success|fail|cancel>&data=...", and
// the app hands that URL back to read the result. The result's "data" names the payment as the
// plugin's own does ("pay_result=<code>&tn=<transaction number>", the stand-in signing nothing).
// The local stand-in records each payment and answers with a scriptable code, or, with the
// payment sandbox set, with what the user chose on its sheet.
class UnionPayService
{
public:
    using ResultCallback = std::function<void(const QString &code, const QVariantMap &data)>;

    // The identifier the plugin reopens the app with.
    static inline const QString kSourceApplication = QStringLiteral("com.unionpay.uppay");

    // One payment asked for.
    struct Payment
    {
        QString transactionNumber;
        QString scheme;
        QString mode;
        QPointer<QObject> presenter;
    };

    // The plugin of this run.
    static UnionPayService &shared();

    // Starts a payment over `presenter`; false when the plugin cannot start (no number, no screen, no scheme).
    bool startPay(const QString &transactionNumber, const QString &scheme, const QString &mode, QObject *presenter);
    // Reads the result code from a return URL (host "uppayresult") and gives it to `callback`.
    void handlePaymentResult(const QUrl &url, const ResultCallback &callback);
    // The transaction number a result's data names ("" when it names none).
    [[nodiscard]] static QString transactionNumberOf(const QVariantMap &data);
    // Every payment asked for, in order.
    QList<Payment> payments() const;
    // Every return URL handed over for a result, in order.
    QList<QUrl> resultUrls() const;

    // Tests: the code the plugin answers the following payments with ("success" unless set).
    void setNextResult(const QString &code);
    // Back to the state of a fresh run (tests).
    void reset();

private:
    UnionPayService() = default;
    // Reopens the app with the result code of the payment `transactionNumber`, later, as the plugin does.
    static void deliverResult(const QString &scheme, const QString &transactionNumber, const QString &code);
    QList<Payment> m_payments;
    QList<QUrl> m_resultUrls;
    QString m_nextCode = QStringLiteral("success");
};
