#include "net/NetworkAgent.h"

#include "net/BaseNetApi.h"

#include "platform/CookieStore.h"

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
