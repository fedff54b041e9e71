#pragma once

#include "platform/WeChatApi.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Where the app's return URLs go: the payment apps come back on the app's own scheme with a
// host that names the payment ("safepay" and "platformapi" for Alipay, "uppayresult" for
// UnionPay), WeChat by its source application. It also takes WeChat's answers, showing a pay
// result. A payment result counts only on the app's own scheme from a known payment app.
class ReturnUrlRouter : public QObject, public WeChatApiDelegate
{
    Q_OBJECT
public:
    // A router for the running app.
    explicit ReturnUrlRouter(QObject *parent = nullptr);

    // The newer open-URL entry: WeChat by source first, then the payment hosts; always true.
    bool openUrl(const QUrl &url, const QString &sourceApplication);
    // The older open-URL entry: the payment hosts first, then WeChat, then UnionPay; always true.
    bool openUrlFromSource(const QUrl &url, const QString &sourceApplication);

    // WeChat answered: a pay answer shows its result (and posts "pay_success_noti" naming its
    // payment on success), unless another user than that payment's is signed in.
    void onResp(const WeChatResponse &response) override;
    // WeChat asked the app for something: nothing to do.
    void onReq(const QUrl &request) override;

private:
    bool isPaymentReturn(const QUrl &url, const QString &sourceApplication) const;
    void alipayOrderResult(const QUrl &url);
    void alipayAuthResult(const QUrl &url);
    void wechatResult(const QUrl &url);
};
