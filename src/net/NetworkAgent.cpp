#include "net/NetworkAgent.h"

#include "net/BaseNetApi.h"

#include "platform/CookieStore.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

NetworkAgent::NetworkAgent() = default;

NetworkAgent &NetworkAgent::shared()
{
    static NetworkAgent agent;
    return agent;
}

QNetworkAccessManager *NetworkAgent::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        // The agent lives for the process, but the manager and its network threads must go while
        // the application still exists, or they are torn down (or left) after it.
        qAddPostRoutine([] {
            NetworkAgent &agent = NetworkAgent::shared();
            delete agent.m_manager;
            agent.m_manager = nullptr;
        });
        CookieStore::attachTo(m_manager);
        // Nothing is ever answered from a cache: every start goes to the network.
        m_manager->setCache(nullptr);
    }
    return m_manager;
}

void NetworkAgent::add(BaseNetApi *request)
{
    if (!request || m_running.contains(request) || m_waiting.contains(request))
        return;
    m_waiting.append(request);
    pump();
}

void NetworkAgent::remove(BaseNetApi *request)
{
    m_waiting.removeAll(request);
    if (m_running.removeAll(request) > 0)
        pump();
}

void NetworkAgent::finished(BaseNetApi *request)
{
    remove(request);
}

void NetworkAgent::pump()
{
    while (m_running.size() < BaseNetApi::kMaxConcurrentRequests && !m_waiting.isEmpty()) {
        BaseNetApi *next = m_waiting.takeFirst();
        m_running.append(next);
        next->send(manager());
    }
}
