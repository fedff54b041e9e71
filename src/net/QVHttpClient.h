#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class QNetworkReply;

// A small GET and POST client beside the request layer: the URL is used as given (no API root,
// no session argument, no HUD or delegates), the answer is read as JSON and counts as correct
// when its "success" is "0". It keeps the request layer's transport rules: https only unless
// plain http is switched on, the shared cookie store, no cache, nothing secret in the log, and a
// deadline from sending (30 seconds here).
class QVHttpClient : public QObject
{
    Q_OBJECT
public:
    // Runs with the whole parsed answer when its "success" is "0".
    using SuccessBlock = std::function<void(const QJsonObject &answer)>;
    // Runs when no correct answer came: with the parsed answer when one came whose "success" is
    // something else, with an empty object after a transport failure, an HTTP error status, a
    // body that is not a JSON object, a refused URL or the deadline.
    using FailureBlock = std::function<void(const QJsonObject &answer)>;

    // Seconds from sending within which the whole answer must have come.
    static constexpr double kTimeoutSeconds = 30.0;

    // A client with nothing running.
    explicit QVHttpClient(QObject *parent = nullptr);
    // Running transfers are cancelled; no block runs.
    ~QVHttpClient() override;

    // Sends GET to `url` with `param` in the query.
    void GETAuthenticationWithUrl(const QString &url, const QVariantMap &param, SuccessBlock success, FailureBlock failure);
    // Sends POST to `url` with `param` as a URL-encoded form.
    void POSTAuthenticationWithUrl(const QString &url, const QVariantMap &param, SuccessBlock success, FailureBlock failure);

    // How many transfers of this client run right now.
    int runningCount() const;

private:
    void send(bool post, const QString &url, const QVariantMap &param, SuccessBlock success, FailureBlock failure);
    void ended(QNetworkReply *reply, const SuccessBlock &success, const FailureBlock &failure);

    QList<QPointer<QNetworkReply>> m_running;
};
