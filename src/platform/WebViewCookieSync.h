#pragma once

#include "platform/WebViewEngine.h"

#include <QList>
#include <QNetworkCookie>
#include <QElapsedTimer>
#include <QObject>

// Keeps the engine's cookies and the app's one cookie store (CookieStore::shared()) the same,
// both ways: what the request layer or a screen stores reaches the pages, what a page or its
// server sets reaches the request layer.
class WebViewCookieSync : public QObject, public WebViewCookieClient
{
    Q_OBJECT
public:
    // A link between the app's store and `engine` (not started).
    explicit WebViewCookieSync(WebViewEngine *engine);

    // Copies the app's cookies into the engine and starts following both sides.
    void start();

    void engineCookieAdded(const QNetworkCookie &cookie) override;
    void engineCookieRemoved(const QNetworkCookie &cookie) override;

    // Whether every change sent to the engine lately has been confirmed by it, so a page
    // request made now carries the app's cookies.
    bool isSettled();

    // Same cookie slot: name, path and domain (a leading dot aside).
    static bool sameSlot(const QNetworkCookie &a, const QNetworkCookie &b);

private:
    void storeAdded(const QNetworkCookie &cookie);
    void storeRemoved(const QNetworkCookie &cookie);
    // The app store's cookie in the same slot as `cookie`, if it holds one.
    bool findInStore(const QNetworkCookie &cookie, QNetworkCookie *found) const;

    WebViewEngine *m_engine;
    // Changes this link made to the engine whose reports have not come back yet; the engine
    // reports them like any other change, and they must not travel back.
    struct Pending
    {
        QNetworkCookie cookie;
        qint64 sentAt;
    };
    QList<Pending> m_pendingSets;
    QList<Pending> m_pendingDeletes;
    QElapsedTimer m_clock;
    bool m_applyingEngineChange = false;
};
