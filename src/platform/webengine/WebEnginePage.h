#pragma once

#include <QList>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// A page that asks its owner before every navigation.
class WebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    // The owner's check: URL as requested, the origin that asked, main frame, redirect.
    using NavigationCheck = std::function<bool(const QUrl &, const QUrl &, bool, bool)>;

    // The scheme of the in-page links ("pmq://login", "pmq://pay?...").
    static inline const QString kInPageLinkScheme = QStringLiteral("pmq");

    // A page of `profile` owned by `parent`.
    WebEnginePage(QWebEngineProfile *profile, NavigationCheck check, QObject *parent);

    // Hands an in-page link that reached the scheme handler to the owner's check, with the origin
    // that started it; false when this page did not navigate to `url`.
    bool deliverInPageLink(const QUrl &url, const QUrl &initiator);

protected:
    // Hands every navigation to the owner's check; in-page links wait for their initiator.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // Page script messages go to the log at debug level only.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    struct PendingLink
    {
        QUrl url;
        bool mainFrame = true;
        bool redirect = false;
    };

    NavigationCheck m_check;
    QList<PendingLink> m_pendingLinks;
};
