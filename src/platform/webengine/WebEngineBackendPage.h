#pragma once

#include "platform/WebViewBackend.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;
class WebEnginePage;

// One page of the module: a QWebEngineView on a page of the shared profile, reporting to the
// client's web view.
class WebEngineBackendPage : public QObject, public WebViewBackend
{
    Q_OBJECT
public:
    // A page of `profile` whose view is a child of `parent`, reporting to `client`.
    WebEngineBackendPage(QWebEngineProfile *profile, WebViewBackendClient *client, QWidget *parent);
    // Deletes the view (and its page) when they still exist.
    ~WebEngineBackendPage() override;

    QWidget *widget() override;
    void load(const QUrl &url) override;
    void reload() override;
    bool canGoBack() const override;
    void goBack() override;
    void stop() override;
    QString title() const override;
    QUrl url() const override;
    double scrollY() const override;
    void setBackgroundColor(const QColor &color) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;

    // Hands an in-page link that reached the scheme handler to this page's check; false when this
    // page did not navigate to `url`.
    bool deliverInPageLink(const QUrl &url, const QUrl &initiator);
    // Deletes the view now (the engine is shutting down); the object stays, inert.
    void release();

private:
    WebViewBackendClient *m_client;
    QPointer<QWebEngineView> m_view;
    QPointer<WebEnginePage> m_page;
};
