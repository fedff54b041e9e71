/*
 * Keeps one process-wide crash-reporter record. start counts every call but marks the reporter
 * started only for a non-blank identifier, and reset clears both.
 */
#include "platform/CrashReporter.h"

#include <QDebug>

CrashReporter &CrashReporter::shared()
{
    static CrashReporter reporter;
    return reporter;
}

bool CrashReporter::start(const QString &appId)
{
    // The count goes up before the check, so refused starts are counted too.
    ++m_startRequests;
    if (appId.trimmed().isEmpty()) {
        qInfo("crash reporter off: the setting \"crash_reporter_app_id\" is not set");
        return false;
    }
    m_started = true;
    return true;
}

bool CrashReporter::isStarted() const
{
    return m_started;
}

int CrashReporter::startRequests() const
{
    return m_startRequests;
}

void CrashReporter::reset()
{
    m_started = false;
    m_startRequests = 0;
}
