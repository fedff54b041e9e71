#pragma once

#include <QWebEnginePage>

#include <functional>

// A page that asks its owner before every navigation.
class WebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    // The owner's check: URL as requested, the page asking, main frame, redirect.
    using NavigationCheck = std::function<bool(const QUrl &, const QUrl &, bool, bool)>;

    // A page of `profile` owned by `parent`.
    WebEnginePage(QWebEngineProfile *profile, NavigationCheck check, QObject *parent);

protected:
    // Hands every navigation to the owner's check.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // Page script messages go to the log at debug level only.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    NavigationCheck m_check;
};
