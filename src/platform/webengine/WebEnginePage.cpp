#include "platform/webengine/WebEnginePage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebPage, "pmq.webview.page", QtWarningMsg)

WebEnginePage::WebEnginePage(QWebEngineProfile *profile, NavigationCheck check, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_check(std::move(check))
{
}

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!m_check)
        return true;
    // url() is the page currently shown, i.e. the one whose content asked for this navigation.
    return m_check(url, this->url(), isMainFrame, type == NavigationTypeRedirect);
}

void WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                             const QString &source)
{
    qCDebug(lcWebPage) << source << line << message;
}
