#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

class QNetworkAccessManager;

// The one cookie store of the app: the request layer and the web pages share it.
class CookieStore : public QNetworkCookieJar
{
    Q_OBJECT
public:
    // The shared store (owned by the application; lives for the whole run).
    static CookieStore *shared();

    // Every cookie held.
    QList<QNetworkCookie> cookies() const;
    // Adds or replaces one cookie (matched by name, domain and path).
    void setCookie(const QNetworkCookie &cookie);
    // Removes one cookie (matched by name, domain and path); false when it was not held.
    bool deleteCookie(const QNetworkCookie &cookie) override;
    // Removes every cookie whose name is one of `names`.
    void deleteCookiesNamed(const QStringList &names);
    // Removes every cookie.
    void clear();
    // Makes `manager` use the shared store without letting the manager own (and delete) it.
    static void attachTo(QNetworkAccessManager *manager);

    // Cookies a server sets reach the store here.
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;

signals:
    // A cookie was added or replaced.
    void cookieAdded(const QNetworkCookie &cookie);
    // A cookie was removed.
    void cookieRemoved(const QNetworkCookie &cookie);

private:
    explicit CookieStore(QObject *parent = nullptr);
};
