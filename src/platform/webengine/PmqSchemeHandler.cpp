#include "platform/webengine/PmqSchemeHandler.h"

#include <QWebEngineUrlRequestJob>

PmqSchemeHandler::PmqSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void PmqSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
}
