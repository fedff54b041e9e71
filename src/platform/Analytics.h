#pragma once

#include <QString>

// The analytics service. The local stand-in records how it was started; it is off when no
// application key is configured.
class Analytics
{
public:
    // How collected data is sent.
    enum ReportPolicy { RealTime = 0, Batch = 1 };

    // The service of this run.
    static Analytics &shared();

    // Starts collecting under the application key with a report policy and a channel name;
    // an empty key leaves the service off.
    bool start(const QString &appKey, ReportPolicy policy, const QString &channel);
    // Whether the service was started with a key.
    bool isStarted() const;
    // The report policy given at start.
    ReportPolicy reportPolicy() const;
    // The channel name given at start.
    QString channel() const;
    // Back to the state before start (tests).
    void reset();

private:
    Analytics() = default;
    bool m_started = false;
    ReportPolicy m_policy = RealTime;
    QString m_channel;
};
