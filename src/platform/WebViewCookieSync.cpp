/*
 * Mirrors cookie changes between CookieStore::shared() and the web engine in both directions.
 * start connects to the store's add and remove signals and pushes every existing cookie. Each
 * change sent to the engine is kept as pending, with its send time, until the engine reports it
 * back; a report that matches a pending change is struck off instead of being copied to the store
 * again. Other engine reports are written into the store with m_applyingEngineChange raised, so
 * the store's resulting signal is not sent back to the engine. isSettled tells web views whether
 * any recent send is still unconfirmed.
 */
#include "platform/WebViewCookieSync.h"

#include "platform/CookieStore.h"

#include <algorithm>

namespace {
QString bareDomain(const QNetworkCookie &cookie)
{
    // Worked example: ".example.com" and "Example.com" both give "example.com", so the store's and
    // the engine's spellings of a domain compare equal.
    QString domain = cookie.domain();
    if (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    return domain.toLower();
}

QString pathOf(const QNetworkCookie &cookie)
{
    // An empty path counts as "/", the same as an explicit root path.
    return cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path();
}
} // namespace

namespace {
// A change the engine has not confirmed after this long is taken as refused (a cookie it will
// not store); it no longer holds pages back.
constexpr qint64 kConfirmWindowMs = 1000;
} // namespace

WebViewCookieSync::WebViewCookieSync(WebViewEngine *engine)
    : m_engine(engine)
{
    m_clock.start();
}

bool WebViewCookieSync::isSettled()
{
    const qint64 now = m_clock.elapsed();
    // Worked example: a change sent at 200 ms counts as fresh until 1200 ms, and from then on it
    // is ignored here. Stale entries are not removed from the lists, though; they stay until a
    // matching report arrives.
    auto fresh = [now](const Pending &p) { return now - p.sentAt < kConfirmWindowMs; };
    return std::none_of(m_pendingSets.cbegin(), m_pendingSets.cend(), fresh)
        && std::none_of(m_pendingDeletes.cbegin(), m_pendingDeletes.cend(), fresh);
}

bool WebViewCookieSync::sameSlot(const QNetworkCookie &a, const QNetworkCookie &b)
{
    return a.name() == b.name() && pathOf(a) == pathOf(b) && bareDomain(a) == bareDomain(b);
}

void WebViewCookieSync::start()
{
    CookieStore *store = CookieStore::shared();
    connect(store, &CookieStore::cookieAdded, this, &WebViewCookieSync::storeAdded);
    connect(store, &CookieStore::cookieRemoved, this, &WebViewCookieSync::storeRemoved);
    const QList<QNetworkCookie> existing = store->cookies();
    for (const QNetworkCookie &cookie : existing)
        storeAdded(cookie);
}

bool WebViewCookieSync::findInStore(const QNetworkCookie &cookie, QNetworkCookie *found) const
{
    const QList<QNetworkCookie> all = CookieStore::shared()->cookies();
    for (const QNetworkCookie &held : all) {
        if (sameSlot(held, cookie)) {
            *found = held;
            return true;
        }
    }
    return false;
}

void WebViewCookieSync::storeAdded(const QNetworkCookie &cookie)
{
    // Cookies without a domain are never sent to the engine. The flag stops the store's echo of a
    // change that came from the engine.
    if (m_applyingEngineChange || !m_engine || cookie.domain().isEmpty())
        return;
    // The change is recorded before the engine is called, so a report that comes back during
    // setCookie already finds it pending.
    m_pendingSets.append({cookie, m_clock.elapsed()});
    m_engine->setCookie(cookie);
}

void WebViewCookieSync::storeRemoved(const QNetworkCookie &cookie)
{
    if (m_applyingEngineChange || !m_engine || cookie.domain().isEmpty())
        return;
    m_pendingDeletes.append({cookie, m_clock.elapsed()});
    m_engine->deleteCookie(cookie);
}

void WebViewCookieSync::engineCookieAdded(const QNetworkCookie &cookie)
{
    for (qsizetype i = 0; i < m_pendingSets.size(); ++i) {
        const QNetworkCookie &sent = m_pendingSets.at(i).cookie;
        // A set is matched on its slot and its value, so a report of a different value in the same
        // slot counts as the page's own change. Only the first match is struck off, so sending the
        // same cookie twice needs two reports.
        if (sameSlot(sent, cookie) && sent.value() == cookie.value()) {
            m_pendingSets.removeAt(i);
            return;
        }
    }
    QNetworkCookie held;
    const bool holds = findInStore(cookie, &held);
    // When the store already holds the same value and expiry, it is left untouched and emits no
    // signal.
    if (holds && held.value() == cookie.value() && held.expirationDate() == cookie.expirationDate())
        return;
    QNetworkCookie mirrored = cookie;
    if (holds)
        mirrored.setDomain(held.domain()); // keep the store's own spelling of the slot
    m_applyingEngineChange = true;
    CookieStore::shared()->setCookie(mirrored);
    m_applyingEngineChange = false;
}

void WebViewCookieSync::engineCookieRemoved(const QNetworkCookie &cookie)
{
    // A delete is matched on its slot alone, since a removed cookie's value is beside the point.
    for (qsizetype i = 0; i < m_pendingDeletes.size(); ++i) {
        if (sameSlot(m_pendingDeletes.at(i).cookie, cookie)) {
            m_pendingDeletes.removeAt(i);
            return;
        }
    }
    // A value this link is still putting in replaces the old one: the engine reports the old one
    // as removed first, which says nothing about the store.
    for (const Pending &pending : std::as_const(m_pendingSets)) {
        if (sameSlot(pending.cookie, cookie))
            return;
    }
    QNetworkCookie held;
    // The store entry is deleted only while it still holds the value the engine dropped; a store
    // that has already moved on to a new value keeps it.
    if (!findInStore(cookie, &held) || held.value() != cookie.value())
        return;
    m_applyingEngineChange = true;
    CookieStore::shared()->deleteCookie(held);
    m_applyingEngineChange = false;
}
