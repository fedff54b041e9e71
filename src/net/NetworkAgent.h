#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class BaseNetApi;
class QNetworkAccessManager;

// The transfer queue of the request layer: one network access manager on the shared cookie
// store, at most BaseNetApi::kMaxConcurrentRequests transfers at once, the rest waiting in the
// order they were started.
class NetworkAgent : public QObject
{
    Q_OBJECT
public:
    // The one queue of the application.
    static NetworkAgent &shared();

    // Sends the request now when a transfer is free, else lets it wait its turn.
    void add(BaseNetApi *request);
    // Takes a waiting or running request out of the queue (its transfer is cancelled by the request).
    void remove(BaseNetApi *request);
    // Frees the transfer of a request whose answer came, and sends the next waiting one.
    void finished(BaseNetApi *request);

    // How many transfers run right now.
    int runningCount() const { return int(m_running.size()); }
    // How many requests wait for a free transfer.
    int waitingCount() const { return int(m_waiting.size()); }
    // The network access manager every request goes through (made anew when it was deleted).
    QNetworkAccessManager *manager();

private:
    NetworkAgent();
    void pump();

    QPointer<QNetworkAccessManager> m_manager;
    QList<BaseNetApi *> m_running;
    QList<BaseNetApi *> m_waiting;
};
