#pragma once

#include "core/BaseViewController.h"
#include "platform/WebView.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class BarButtonItem;
class QPushButton;
class WebViewProgressBar;

// One of the platform's server-hosted pages (treasure, community, lucky wheel, address, level,
// my posts) inside the app. It hands the page the user's session and the client's identity in
// cookies, turns the page's "pmq://login" and "pmq://pay" links into the login screen and the
// pay page, walks the page history with its back button, and shares the treasure and
// community pages.
class QVH5ViewController : public BaseViewController
{
    Q_OBJECT
public:
    // What a "pmq://pay" link asks for.
    struct PayLink
    {
        // How the link reads.
        enum class Outcome {
            Malformed, // not exactly one "?": nothing happens
            Refused,   // a treasure purchase cannot be made from it: nothing happens
            Valid,     // the pay page opens with these fields
        };
        Outcome outcome = Outcome::Malformed;
        QString productId;
        QString series;
        QString acount;
    };

    // A page of type `h5Type` (see H5PageType); nothing loads until the view does.
    explicit QVH5ViewController(qint64 h5Type, QObject *parent = nullptr);
    // Takes its progress line off the navigation bar (or frees it when it was never shown).
    ~QVH5ViewController() override;

    // The page type.
    qint64 h5Type() const;
    // Changes the page type (before the view loads).
    void setH5Type(qint64 h5Type);
    // The page, once the view has loaded.
    WebView *webView() const;
    // The bar's back button, once the view has loaded.
    QPushButton *leftBtn() const;
    // The load-progress line while it is shown (only during the first load).
    WebViewProgressBar *progressView() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Sets the bar's back button and, for the pages that have one, the share button.
    void setupNavigation();
    // Writes the session and identity cookies for the web host into the shared cookie store.
    void setCookie();
    // The back button: one page back in the page history, else leaves the screen.
    void goBack();
    // The share button: shares the treasure or community page and opens the post page.
    void shareAction();

    // Decides a navigation of the page: in-page links are acted on, never loaded.
    bool webViewShouldStartLoad(const WebView::NavigationRequest &request);
    // A page load started.
    void webViewDidStartLoad();
    // A page load finished.
    void webViewDidFinishLoad();
    // The load progress changed (0 to 1).
    void webViewProgressUpdateProgress(double progress);

    // The web host as a URL ("http://" added when the setting has no scheme).
    static QUrl webHostUrl();
    // The address of a page type: web host + its path.
    static QUrl pageUrl(qint64 h5Type);
    // Whether `url` is a page of the configured web host (same scheme, host and port).
    static bool isOnWebHost(const QUrl &url);
    // Reads a "pmq://pay" link.
    static PayLink parsePayLink(const QString &link);

private:
    void applyTitleRule();
    void openPayPage(const QString &link);
    void dropProgressView();

    qint64 m_h5Type;
    QPointer<WebView> m_webView;
    QPointer<QPushButton> m_leftBtn;
    QPointer<BarButtonItem> m_leftItem;
    QPointer<BarButtonItem> m_shareItem;
    QPointer<WebViewProgressBar> m_progressView;
};
