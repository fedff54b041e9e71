#include "platform/webengine/WebEnginePage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebPage, "pmq.webview.page", QtWarningMsg)

namespace {
// In-page links whose request never reached the scheme handler are forgotten after this many.
constexpr qsizetype kMaxPendingLinks = 8;
} // namespace

WebEnginePage::WebEnginePage(QWebEngineProfile *profile, NavigationCheck check, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_check(std::move(check))
{
}

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!m_check)
        return true;
    const bool redirect = type == NavigationTypeRedirect;
    if (url.scheme() == kInPageLinkScheme) {
        // The page shown is not necessarily the one that asked: an inner frame of another site can
        // aim a link at the top page. Only the scheme handler learns the origin that started the
        // request, so the link goes on to it and is decided there (it never loads).
        m_pendingLinks.append({url, isMainFrame, redirect});
        while (m_pendingLinks.size() > kMaxPendingLinks)
            m_pendingLinks.removeFirst();
        return true;
    }
    return m_check(url, this->url(), isMainFrame, redirect);
}

bool WebEnginePage::deliverInPageLink(const QUrl &url, const QUrl &initiator)
{
    for (qsizetype i = 0; i < m_pendingLinks.size(); ++i) {
        if (m_pendingLinks.at(i).url != url)
            continue;
        const PendingLink link = m_pendingLinks.takeAt(i);
        if (m_check)
            m_check(link.url, initiator, link.mainFrame, link.redirect);
        return true;
    }
    return false;
}

void WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                             const QString &source)
{
    qCDebug(lcWebPage) << source << line << message;
}
