/*
 * Records how the analytics service was started (report policy and channel). start() refuses a
 * blank key, and reset() restores the defaults.
 */
#include "platform/Analytics.h"

#include <QDebug>

Analytics &Analytics::shared()
{
    static Analytics analytics;
    return analytics;
}

bool Analytics::start(const QString &appKey, ReportPolicy policy, const QString &channel)
{
    // Whitespace counts as empty. A refused start returns before touching any field, so an earlier
    // start's state stays as it was.
    if (appKey.trimmed().isEmpty()) {
        qInfo("analytics off: the setting \"push_app_key\" is not set");
        return false;
    }
    m_started = true;
    m_policy = policy;
    m_channel = channel;
    return true;
}

bool Analytics::isStarted() const
{
    return m_started;
}

Analytics::ReportPolicy Analytics::reportPolicy() const
{
    return m_policy;
}

QString Analytics::channel() const
{
    return m_channel;
}

void Analytics::reset()
{
    m_started = false;
    m_policy = RealTime;
    m_channel.clear();
}
