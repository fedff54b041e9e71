#include "platform/webengine/PmqSchemeHandler.h"

#include <QWebEngineUrlRequestJob>

PmqSchemeHandler::PmqSchemeHandler(Delivery deliver, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_deliver(std::move(deliver))
{
}

void PmqSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const QUrl initiator = job->initiator();
    // An aborted navigation leaves the page as it is; any other failure would show an error page.
    job->fail(QWebEngineUrlRequestJob::RequestAborted);
    if (m_deliver)
        m_deliver(url, initiator);
}
