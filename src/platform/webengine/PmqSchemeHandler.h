#pragma once

#include <QWebEngineUrlSchemeHandler>

#include <functional>

// Receives every "pmq:" request. Installing a handler is what lets the engine hand a scripted
// "pmq://" navigation to the page's navigation check at all; the request also tells the origin
// that started it, which decides whether the link may act. The link itself is never loaded.
class PmqSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    // Told of each request: the link and the origin that started it.
    using Delivery = std::function<void(const QUrl &url, const QUrl &initiator)>;

    // A handler owned by `parent` that hands each request to `deliver`.
    explicit PmqSchemeHandler(Delivery deliver, QObject *parent = nullptr);
    // Hands the link on, then ends the request as aborted, so the page stays where it was.
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    Delivery m_deliver;
};
