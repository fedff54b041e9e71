/*
 * Serves HTML pages from memory on a loopback port, using cpp-httplib on a thread of its own. The
 * single GET handler looks each path up in the page map and records the path and Cookie header of
 * every request. One mutex guards both the map and the records, because `setPage` and the readers
 * run on the test thread while the handler runs on the server thread. The constructor binds and
 * waits until the server is listening, so `url()` works as soon as the object exists. The
 * destructor stops the server and then joins its thread.
 */
#include "LocalPages.h"

#include <httplib.h>

#include <QThread>

LocalPages::LocalPages()
    : m_server(std::make_unique<httplib::Server>())
{
    m_server->set_tcp_nodelay(true);
    // The pattern ".*" routes every GET here; matching against the map is exact on `req.path`,
    // which carries no query string.
    m_server->Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
        const QString path = QString::fromStdString(req.path);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Favicon requests are left out so that `hits` and `cookiesOfLast` count only page loads.
        if (path != QLatin1String("/favicon.ico"))
            m_requests.append({path, QString::fromStdString(req.get_header_value("Cookie"))});
        const auto page = m_pages.constFind(path);
        if (page == m_pages.constEnd()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // A page stored with an empty `setCookie` sends no Set-Cookie header.
        if (!page->second.isEmpty())
            res.set_header("Set-Cookie", page->second.toStdString());
        // Keeps reloads from being served from the browser's cache, so each reload is recorded
        // with the cookies it sent.
        res.set_header("Cache-Control", "no-store");
        res.set_content(page->first.toStdString(), "text/html; charset=utf-8");
    });
    // No kept-alive connections: stopping would wait for their read time-out.
    m_server->set_keep_alive_max_count(1);
    // Binding to any port lets the OS pick a free one; the port returned is what `host()` reports.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Spins until the listen loop runs, so a request made right after construction is not refused.
    while (!m_server->is_running())
        QThread::msleep(1);
}

LocalPages::~LocalPages()
{
    // `stop` ends the listen loop so that the `join` below can return.
    m_server->stop();
    m_thread.join();
}

void LocalPages::setPage(const QString &path, const QByteArray &html, const QByteArray &setCookie)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages.insert(path, {html, setCookie});
}

QString LocalPages::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString LocalPages::url(const QString &path) const
{
    return QStringLiteral("http://") + host() + path;
}

QList<LocalPages::Request> LocalPages::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QMap<QString, QString> LocalPages::cookiesOfLast(const QString &path) const
{
    QMap<QString, QString> cookies;
    const QList<Request> all = requests();
    // Walks the records from newest to oldest and stops at the first one for `path`, so only the
    // latest request counts. For example, the header "a=1; b=2" gives {a: "1", b: "2"}. A part
    // with no '=' or a leading '=' (eq 0) is skipped.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->path != path)
            continue;
        for (const QString &part : it->cookieHeader.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = part.indexOf(QLatin1Char('='));
            if (eq > 0)
                cookies.insert(part.left(eq).trimmed(), part.mid(eq + 1).trimmed());
        }
        break;
    }
    return cookies;
}

int LocalPages::hits(const QString &path) const
{
    int n = 0;
    // Counts every recorded request whose path matches exactly, repeats included.
    for (const Request &r : requests())
        n += r.path == path ? 1 : 0;
    return n;
}
