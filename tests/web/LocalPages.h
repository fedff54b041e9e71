#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

// Web pages served on 127.0.0.1 from memory, recording every request with its cookies.
class LocalPages
{
public:
    struct Request
    {
        QString path;
        QString cookieHeader;
    };

    LocalPages();
    ~LocalPages();

    // Serves `html` at `path` (set before or while serving).
    void setPage(const QString &path, const QByteArray &html, const QByteArray &setCookie = {});
    // "127.0.0.1:<port>", the web host of these pages.
    QString host() const;
    // "http://<host><path>".
    QString url(const QString &path) const;
    // Every request so far, favicon requests left out.
    QList<Request> requests() const;
    // The cookies of the last request for `path`, as name -> value.
    QMap<QString, QString> cookiesOfLast(const QString &path) const;
    // How many times `path` was asked for.
    int hits(const QString &path) const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    QMap<QString, QPair<QByteArray, QByteArray>> m_pages;
    QList<Request> m_requests;
};
