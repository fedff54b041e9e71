#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// The way other apps (WeChat, Alipay, UnionPay) reopen this app: with a URL and the
// identifier of the app that opened it. The service stand-ins hand their results back through
// here, as the real apps do; the URL reaches the application delegate's newer open-URL entry
// unless a test installed a receiver of its own.
class ReturnUrlChannel
{
public:
    // One URL handed back: what was opened and by which app.
    struct Delivery
    {
        QUrl url;
        QString sourceApplication;
    };
    using Receiver = std::function<void(const QUrl &url, const QString &sourceApplication)>;

    // The channel of this run.
    static ReturnUrlChannel &shared();

    // Installs what receives every URL instead of the application (tests; nullptr goes back to it).
    void setReceiver(Receiver receiver);
    // Opens `url` into the app later on the GUI thread, as an app switch would.
    void deliver(const QUrl &url, const QString &sourceApplication);
    // Opens `url` into the app at once (tests and the platform's own open-URL entry).
    void deliverNow(const QUrl &url, const QString &sourceApplication);
    // Every URL handed back since the last clear, in order.
    QList<Delivery> deliveries() const;
    // Forgets the recorded deliveries.
    void clearDeliveries();

private:
    ReturnUrlChannel() = default;
    Receiver m_receiver;
    QList<Delivery> m_deliveries;
};
