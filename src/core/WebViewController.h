#pragma once

#include "core/BaseViewController.h"

#include <QPointer>
#include <QString>

class WebView;
class WebViewProgressBar;

// One web page given as a title and an address, with a load-progress line on the navigation bar
// and pull-to-reload. It sets no cookies, intercepts no links and keeps its title.
class WebViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A page titled `title` that loads `url` when its view loads.
    WebViewController(const QString &title, const QString &url, QObject *parent = nullptr);

    // The address as given.
    QString url() const;
    // The page, once the view has loaded.
    WebView *webView() const;
    // The load-progress line.
    WebViewProgressBar *progressView() const;

    // Empties the web cache and loads the kept address (only http and https addresses load).
    void loadURL();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // A page load finished.
    void webViewDidFinishLoad();
    // A page load failed.
    void webViewDidFailLoadWithError();
    // The load progress changed (0 to 1).
    void webViewProgressUpdateProgress(double progress);

private:
    QString m_url;
    QPointer<WebView> m_webView;
    QPointer<WebViewProgressBar> m_progressView;
};
