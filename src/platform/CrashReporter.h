#pragma once

#include <QString>

// The crash-reporting service. The local stand-in only records that it was started;
// it is off when no application identifier is configured.
class CrashReporter
{
public:
    // The reporter of this run.
    static CrashReporter &shared();

    // Starts reporting under the application's identifier; an empty identifier leaves the reporter off.
    bool start(const QString &appId);
    // Whether reporting was started.
    bool isStarted() const;
    // How many times start was asked for (started or not).
    int startRequests() const;
    // Back to the state before start (tests).
    void reset();

private:
    CrashReporter() = default;
    bool m_started = false;
    int m_startRequests = 0;
};
