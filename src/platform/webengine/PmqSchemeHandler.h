#pragma once

#include <QWebEngineUrlSchemeHandler>

// Answers every "pmq:" request with a refusal. Installing a handler is what lets the engine hand
// a scripted "pmq://" navigation to the page's navigation check at all; the check acts on it.
class PmqSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    // A handler owned by `parent`.
    explicit PmqSchemeHandler(QObject *parent = nullptr);
    // Refuses the request: in-page links are never loaded.
    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
