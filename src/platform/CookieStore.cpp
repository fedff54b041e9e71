#include "platform/CookieStore.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

CookieStore::CookieStore(QObject *parent)
    : QNetworkCookieJar(parent)
{
}

CookieStore *CookieStore::shared()
{
    // Lives for the whole run; attachTo keeps network access managers from owning it.
    static CookieStore *store = new CookieStore(nullptr);
    return store;
}

QList<QNetworkCookie> CookieStore::cookies() const
{
    return allCookies();
}

void CookieStore::setCookie(const QNetworkCookie &cookie)
{
    if (insertCookie(cookie) || updateCookie(cookie))
        emit cookieAdded(cookie);
}

bool CookieStore::deleteCookie(const QNetworkCookie &cookie)
{
    if (!QNetworkCookieJar::deleteCookie(cookie))
        return false;
    emit cookieRemoved(cookie);
    return true;
}

void CookieStore::deleteCookiesNamed(const QStringList &names)
{
    // Copy first: deleting while walking the live list would skip entries.
    const QList<QNetworkCookie> all = allCookies();
    for (const QNetworkCookie &cookie : all) {
        if (names.contains(QString::fromUtf8(cookie.name())))
            deleteCookie(cookie);
    }
}

void CookieStore::clear()
{
    const QList<QNetworkCookie> all = allCookies();
    for (const QNetworkCookie &cookie : all)
        deleteCookie(cookie);
}

void CookieStore::attachTo(QNetworkAccessManager *manager)
{
    if (!manager)
        return;
    CookieStore *store = shared();
    manager->setCookieJar(store);
    // setCookieJar re-parents the jar to the manager; take it back so it outlives the manager.
    store->setParent(nullptr);
}

bool CookieStore::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    const bool added = QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
    if (added) {
        for (const QNetworkCookie &cookie : cookieList) {
            QNetworkCookie normalised = cookie;
            normalised.normalize(url);
            emit cookieAdded(normalised);
        }
    }
    return added;
}
