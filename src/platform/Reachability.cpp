/*
 * Answers from a test override when one is set, otherwise from Qt's QNetworkInformation default
 * backend, which startMonitoring loads only the first time.
 */
#include "platform/Reachability.h"

#include <QNetworkInformation>

Reachability &Reachability::shared()
{
    static Reachability reachability;
    return reachability;
}

void Reachability::startMonitoring()
{
    if (m_started)
        return;
    m_started = true;
    QNetworkInformation::loadDefaultBackend();
}

bool Reachability::isReachable() const
{
    if (m_override)
        return *m_override;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return true; // no backend on this machine: assume the network is there
    const auto state = info->reachability();
    // Unknown counts as reachable along with Online, Site and Local, so only Disconnected reports
    // no network.
    return state == QNetworkInformation::Reachability::Online
        || state == QNetworkInformation::Reachability::Site
        || state == QNetworkInformation::Reachability::Local
        || state == QNetworkInformation::Reachability::Unknown;
}

void Reachability::setReachableOverride(std::optional<bool> reachable)
{
    m_override = reachable;
}
