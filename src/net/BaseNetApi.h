#pragma once

#include "model/AnswerOwner.h"
#include "platform/TransferDeadline.h"
#include "platform/WeakDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class BaseViewController;
class NetLoadingDelegate;
class NoNetWorkingDelegate;
class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class SessionExpireDelegate;

// Base of every server request. A request class names its path, method and arguments and
// reads its own answer; this class sends it (GET query, URL-encoded form or multipart form,
// 10-second time-out, at most four transfers at once), checks the answer's envelope, shows
// the error messages and tells the screen's three delegates.
class BaseNetApi : public QObject
{
    Q_OBJECT
public:
    // The request methods a request class can name.
    enum RequestMethod { RequestMethodGet = 0, RequestMethodPost = 1 };
    // A success or failure block; it receives the request that finished.
    using CompletionBlock = std::function<void(BaseNetApi *request)>;

    // Whether the transfer of a request runs or has ended.
    class RequestOperation
    {
    public:
        // Whether the transfer has ended (answer, failure or stop); false before it started.
        bool isFinished() const { return m_finished; }
        // Whether the transfer is waiting or running right now.
        bool isExecuting() const { return m_executing; }

    private:
        friend class BaseNetApi;
        bool m_finished = false;
        bool m_executing = false;
    };

    // Transfers running at the same time; later ones wait in order.
    static constexpr int kMaxConcurrentRequests = 4;
    // Seconds from sending within which the whole answer must have come; later the request fails
    // as a lost connection does, however much of the answer is still arriving.
    static constexpr double kTimeoutSeconds = TransferDeadline::kRequestSeconds;
    // The text shown for every transport failure.
    static const QString kConnectFailedText;

    // A request with isCorrectResult false and the error messages on.
    explicit BaseNetApi(QObject *parent = nullptr);
    // A running transfer is cancelled; no block runs.
    ~BaseNetApi() override;

    // The path relative to the base URL; a path starting with "http" is used as it stands.
    [[nodiscard]] virtual QString requestUrl() const = 0;
    // RequestMethodGet or RequestMethodPost.
    [[nodiscard]] virtual int requestMethod() const;
    // The text arguments, built when the request starts.
    [[nodiscard]] virtual QVariantMap requestArgument() const;
    // Whether a POST is sent as a multipart form (the arguments become its plain fields).
    [[nodiscard]] virtual bool hasMultipartBody() const;
    // Adds the request's own parts (files) to a multipart form that already holds the arguments;
    // a request that is not idempotent gives each part a OneShotBody, owned by `body`.
    virtual void appendMultipartParts(QHttpMultiPart *body) const;
    // Whether sending the request twice does no more than sending it once. Only then may the
    // transport send it again by itself after a dropped connection; any other request goes out
    // once, and a repeat is the user's or the screen's own decision. True for a GET unless its
    // class says otherwise (one that sends a code or signs in), never for a POST.
    [[nodiscard]] virtual bool isIdempotent() const;

    // The base arguments: "sessionId" of the signed-in user when there is one, else nothing.
    [[nodiscard]] QVariantMap getBaseArgument() const;

    // Starts the request; `success` runs for every 2xx answer after the envelope check, `failure` when no usable answer came.
    void startWithCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure);
    // Starts the request with the blocks given before (or none).
    void start();
    // The roles a screen plays on a request it starts; RunsPastStackRole: the request is not
    // stopped when the screen leaves its stack (what it does must reach the server all the same),
    // though its blocks still never run once the screen is gone; ending then, it is deleted.
    enum ScreenRole { LoadingRole = 1, SessionExpiryRole = 2, NoNetworkRole = 4, RunsPastStackRole = 8 };
    Q_DECLARE_FLAGS(ScreenRoles, ScreenRole)
    // Starts the request for `screen`, which plays `roles` on it and owns it unless it has an
    // owner already. The blocks never run once the screen is gone, nor while another user than
    // the request's is signed in (`heldBack` runs instead, for what the screen keeps whoever is
    // signed in); the request stops when the screen leaves its stack (ScreenRequest gives the
    // blocks the request as its own type). For no screen it only starts.
    void startForScreen(BaseViewController *screen, ScreenRoles roles, CompletionBlock success, CompletionBlock failure,
                        CompletionBlock heldBack = {});
    // Cancels the transfer: the loading delegate is told, and neither block runs.
    void stop();
    // Cancels the transfer as `stop` does and deletes the request later: a screen's new request
    // of one kind takes the place of the old one.
    void discard();
    // The state of the transfer.
    [[nodiscard]] const RequestOperation &requestOperation() const { return m_operation; }
    // Whose news the answer is: the user and session signed in when the request last started
    // (nobody before it started, or when it went signed out). Everything that shows what an
    // answer says asks it (AnswerOwner::isToldNow): the texts here, the screens' blocks, which
    // startForScreen holds back while another user is signed in, and the money checks.
    [[nodiscard]] const AnswerOwner &owner() const { return m_owner; }
    // Whether the request was ever started (only then does it have an owner to ask).
    [[nodiscard]] bool hasStarted() const { return m_generation > 0; }

    // Whether the server may have acted on the last transfer although no envelope said how it
    // went: the request had gone out when the deadline passed or the connection broke, or the
    // answer was not a JSON object. False when an envelope came or nothing reached the server.
    [[nodiscard]] bool isOutcomeUnknown() const { return m_outcomeUnknown; }
    // Whether the last answer's "success" was "0".
    [[nodiscard]] bool isCorrectResult() const { return m_isCorrectResult; }
    // Sets whether the last answer counts as correct.
    void setIsCorrectResult(bool correct) { m_isCorrectResult = correct; }
    // Whether server messages and the connection failure are shown in the HUD.
    [[nodiscard]] bool needShowError() const { return m_needShowError; }
    // Turns the HUD messages of this request on or off.
    void setNeedShowError(bool show) { m_needShowError = show; }
    // Whether the owner finds out by itself what the server did with this request when its
    // outcome is unknown (a money request): no failure text is shown then, since the money may
    // still move, and the owner's own notice is the only one. Server messages are still shown.
    [[nodiscard]] bool isOutcomeFollowedUp() const { return m_outcomeFollowedUp; }
    // Says that the owner follows up an unknown outcome itself.
    void setOutcomeFollowedUp(bool followedUp) { m_outcomeFollowedUp = followedUp; }

    // The session-expiry delegate while its object lives, else null.
    [[nodiscard]] SessionExpireDelegate *sessionDelegate() const;
    // Sets the session-expiry delegate (held weakly).
    void setSessionDelegate(SessionExpireDelegate *delegate);
    // The loading delegate while its object lives, else null.
    [[nodiscard]] NetLoadingDelegate *netLoadingDelegate() const;
    // Sets the loading delegate (held weakly).
    void setNetLoadingDelegate(NetLoadingDelegate *delegate);
    // The no-network delegate while its object lives, else null.
    [[nodiscard]] NoNetWorkingDelegate *noNetWorkingDelegate() const;
    // Sets the no-network delegate (held weakly).
    void setNoNetWorkingDelegate(NoNetWorkingDelegate *delegate);

    // The text of the latest answer (also of a failed status), "" before one came.
    [[nodiscard]] QString responseString() const { return m_responseString; }
    // Puts in an answer text as if it had arrived, for reading a recorded answer.
    void setResponseString(const QString &text) { m_responseString = text; }
    // The HTTP status of the latest answer, 0 when none came.
    [[nodiscard]] int responseStatusCode() const { return m_responseStatusCode; }
    // The whole URL this request is sent to (base URL and path; no arguments).
    [[nodiscard]] QUrl fullRequestUrl() const;

    // The API root the paths are joined to (the settings' base URL until setBaseUrl replaces it).
    static QString baseUrl();
    // Replaces the API root (start-up, or a switch at run time).
    static void setBaseUrl(const QString &baseUrl);
    // The built-in API root (https).
    static QString defaultBaseUrl();
    // Whether plain-http URLs may be used (the settings' switch, which pictures and pages follow too).
    static bool allowInsecureHttp();
    // Whether a request may go to `url`: valid, with a host, https (or http with the switch on).
    static bool isUsableUrl(const QUrl &url);
    // Allows or refuses plain-http URLs for this run by setting the settings' switch (a local server, tests).
    static void setAllowInsecureHttp(bool allow);
    // How many transfers of the whole layer run right now.
    static int runningCount();
    // How many started requests of the whole layer wait for a free transfer.
    static int waitingCount();

protected:
    // "sessionId" as getBaseArgument gives it when a session-expiry delegate is set, else nothing.
    [[nodiscard]] QVariantMap baseArgumentWhenDelegated() const;
    // The envelope check, run for every 2xx answer before the success block.
    virtual void requestCompleteFilter();
    // The failure handling, run before the failure block.
    virtual void requestFailedFilter();

private:
    friend class NetworkAgent;
    QNetworkReply *send(QNetworkAccessManager *manager);
    void transferEnded(QNetworkReply *reply);
    void failBeforeSending();
    void finishWithAnswer();
    void finishWithFailure();
    void finish(bool answered);
    void startHook();
    void stopHook();
    [[nodiscard]] bool showsFailureText() const;

    bool m_isCorrectResult = false;
    bool m_needShowError = true;
    bool m_outcomeFollowedUp = false;
    bool m_requestSent = false;
    bool m_outcomeUnknown = false;
    WeakDelegate<SessionExpireDelegate> m_sessionDelegate;
    WeakDelegate<NetLoadingDelegate> m_loadingDelegate;
    WeakDelegate<NoNetWorkingDelegate> m_noNetDelegate;

    CompletionBlock m_success;
    CompletionBlock m_failure;
    RequestOperation m_operation;
    QPointer<QNetworkReply> m_reply;
    quint64 m_generation = 0;

    QUrl m_sendUrl;
    int m_sendMethod = RequestMethodGet;
    QVariantMap m_sendArguments;
    bool m_sendMultipart = false;

    QString m_responseString;
    int m_responseStatusCode = 0;
    AnswerOwner m_owner;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BaseNetApi::ScreenRoles)
