#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// A WeChat Pay request as the app hands it to WeChat.
struct WeChatPayRequest
{
    QString appId;
    QString partnerId;
    QString prepayId;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString package;
    QString sign;
};

// An answer WeChat sends back when it returns to the app.
struct WeChatResponse
{
    // What the answer is to.
    enum class Kind { Pay, Other };

    Kind kind = Kind::Other;
    int errCode = 0;
    QString returnKey;
    // The stand-in's: the prepay id of the payment a pay answer settles, from the return URL's
    // "prepayid". A real WeChat answer names none (the app runs one WeChat payment at a time); ""
    // names no payment.
    QString prepayId;
};

// Receives WeChat's requests and answers (the app delegate plays this role).
class WeChatApiDelegate
{
public:
    virtual ~WeChatApiDelegate() = default;
    // WeChat asked the app for something.
    virtual void onReq(const QUrl &request) = 0;
    // WeChat answered a request of the app.
    virtual void onResp(const WeChatResponse &response) = 0;
};

// The WeChat client library: registration, pay requests and the return URL that carries the
// answer. The local stand-in records what it is asked and answers a pay request the way WeChat
// does, by reopening the app with "<appid>://pay/?ret=<code>" from "com.tencent.xin" (with the
// payment sandbox set, after the user chose on its sheet), adding "prepayid=<the request's
// prepay id>" of its own so that an answer names the payment it settles.
class WeChatApi
{
public:
    // Error codes of an answer.
    enum ErrCode { Success = 0, Common = -1, UserCancel = -2, SentFail = -3, AuthDeny = -4, Unsupported = -5 };

    // The identifier WeChat reopens the app with.
    static inline const QString kSourceApplication = QStringLiteral("com.tencent.xin");

    // The client of this run.
    static WeChatApi &shared();

    // Registers the app under its WeChat identifier; an empty identifier leaves WeChat off.
    bool registerApp(const QString &appId, const QString &description);
    // Whether the app is registered.
    bool isRegistered() const;
    // The description given at registration.
    QString description() const;
    // The scheme of WeChat's return URLs for this app: the identifier itself ("wx..."; "" when not registered).
    QString returnScheme() const;

    // Hands a pay request to WeChat; false when WeChat cannot take it (not registered).
    bool sendPayRequest(const WeChatPayRequest &request);
    // Every pay request handed over, in order.
    QList<WeChatPayRequest> payRequests() const;
    // Reads an answer from a return URL and gives it to `delegate`; false when the URL is not WeChat's answer to this app.
    bool handleOpenUrl(const QUrl &url, WeChatApiDelegate *delegate);
    // Every URL handed to handleOpenUrl, in order (read or not).
    QList<QUrl> handledUrls() const;

    // Tests: the error code WeChat answers the following pay requests with (none: the user never comes back).
    void setNextPayResult(std::optional<int> errCode);
    // Back to the state before registration (tests).
    void reset();

private:
    WeChatApi() = default;
    // Reopens the app with the answer to the pay request of `prepayId`, later, as WeChat does.
    static void deliverPayResult(const QString &scheme, const QString &prepayId, int errCode);
    QString m_appId;
    QString m_description;
    QList<WeChatPayRequest> m_payRequests;
    QList<QUrl> m_handledUrls;
    std::optional<int> m_nextPayResult = Success;
};
