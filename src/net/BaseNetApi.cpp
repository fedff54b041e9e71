#include "net/BaseNetApi.h"

#include "net/FormEncoding.h"
#include "net/NetworkAgent.h"

#include "core/BaseViewController.h"
#include "core/DictionaryAdditional.h"
#include "core/NetLoadingDelegate.h"
#include "core/NoNetWorkingDelegate.h"
#include "core/SessionExpireDelegate.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/OneShotBody.h"
#include "platform/TransferDeadline.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

Q_LOGGING_CATEGORY(lcNet, "pmq.net", QtWarningMsg)

const QString BaseNetApi::kConnectFailedText = QStringLiteral("连接服务器失败,请稍后再试");

namespace {

// Until start-up or a test sets it, the root comes from the settings.
std::optional<QString> g_baseUrl;

bool isJsonObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).isObject();
}

} // namespace

BaseNetApi::BaseNetApi(QObject *parent)
    : QObject(parent)
{
}

BaseNetApi::~BaseNetApi()
{
    // Going away without stop(): cancel quietly; the owner is being torn down too.
    if (m_operation.m_executing)
        NetworkAgent::shared().remove(this);
    if (m_reply) {
        // Deleted at once, not later: the request may go while the application shuts down, when
        // no later deletion would run any more.
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        delete reply;
    }
}

int BaseNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap BaseNetApi::requestArgument() const
{
    return QVariantMap();
}

bool BaseNetApi::hasMultipartBody() const
{
    return false;
}

void BaseNetApi::appendMultipartParts(QHttpMultiPart *) const
{
}

bool BaseNetApi::isIdempotent() const
{
    return requestMethod() == RequestMethodGet;
}

QVariantMap BaseNetApi::getBaseArgument() const
{
    QVariantMap arguments;
    const auto user = GlobalData::sharedInstance()->selfInfo();
    if (user && isNonEmptyValue(user->sessionId()))
        arguments.insert(QStringLiteral("sessionId"), user->sessionId());
    return arguments;
}

QVariantMap BaseNetApi::baseArgumentWhenDelegated() const
{
    return sessionDelegate() ? getBaseArgument() : QVariantMap();
}

SessionExpireDelegate *BaseNetApi::sessionDelegate() const
{
    return m_sessionDelegate.get();
}

void BaseNetApi::setSessionDelegate(SessionExpireDelegate *delegate)
{
    m_sessionDelegate = delegate;
}

NetLoadingDelegate *BaseNetApi::netLoadingDelegate() const
{
    return m_loadingDelegate.get();
}

void BaseNetApi::setNetLoadingDelegate(NetLoadingDelegate *delegate)
{
    m_loadingDelegate = delegate;
}

NoNetWorkingDelegate *BaseNetApi::noNetWorkingDelegate() const
{
    return m_noNetDelegate.get();
}

void BaseNetApi::setNoNetWorkingDelegate(NoNetWorkingDelegate *delegate)
{
    m_noNetDelegate = delegate;
}

QUrl BaseNetApi::fullRequestUrl() const
{
    const QString path = requestUrl();
    if (path.startsWith(QLatin1String("http")))
        return QUrl(path);
    return QUrl(baseUrl() + path);
}

QString BaseNetApi::baseUrl()
{
    return g_baseUrl ? *g_baseUrl : AppSettings::shared().baseUrl();
}

void BaseNetApi::setBaseUrl(const QString &baseUrl)
{
    g_baseUrl = baseUrl;
}

QString BaseNetApi::defaultBaseUrl()
{
    return AppSettings::kDefaultBaseUrl;
}

bool BaseNetApi::isUsableUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const bool schemeAllowed = scheme == QLatin1String("https") || (scheme == QLatin1String("http") && allowInsecureHttp());
    return url.isValid() && !url.host().isEmpty() && schemeAllowed;
}

bool BaseNetApi::allowInsecureHttp()
{
    return AppSettings::shared().allowPlainHttp();
}

void BaseNetApi::setAllowInsecureHttp(bool allow)
{
    // One switch for every plain-http use (requests, pictures, pages): the settings' own.
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, allow ? QStringLiteral("true") : QStringLiteral("false"));
}

int BaseNetApi::runningCount()
{
    return NetworkAgent::shared().runningCount();
}

int BaseNetApi::waitingCount()
{
    return NetworkAgent::shared().waitingCount();
}

void BaseNetApi::startWithCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure)
{
    m_success = std::move(success);
    m_failure = std::move(failure);
    start();
}

void BaseNetApi::startForScreen(BaseViewController *screen, ScreenRoles roles, CompletionBlock success, CompletionBlock failure,
                                CompletionBlock heldBack)
{
    if (!screen) {
        startWithCompletionBlockWithSuccess(std::move(success), std::move(failure));
        return;
    }
    if (!parent())
        setParent(screen);
    if (roles.testFlag(LoadingRole))
        setNetLoadingDelegate(screen);
    if (roles.testFlag(SessionExpiryRole))
        setSessionDelegate(screen);
    if (roles.testFlag(NoNetworkRole))
        setNoNetWorkingDelegate(screen);
    if (!roles.testFlag(RunsPastStackRole))
        connect(screen, &BaseViewController::leftStack, this, &BaseNetApi::stop, Qt::UniqueConnection);
    // The one guard of every screen's blocks: a screen that is gone is told nothing, and what a
    // screen shows of an answer (a success, a line, a page that closes) is the news of the user
    // the request went under, never shown to another user signed in since.
    // A request that ran past its screen and ends with the screen gone is nobody's: it goes.
    const QPointer<BaseViewController> alive(screen);
    const bool pastStack = roles.testFlag(RunsPastStackRole);
    auto guarded = [alive, heldBack, pastStack](CompletionBlock block) -> CompletionBlock {
        if (!block && !heldBack && !pastStack)
            return {};
        return [alive, block = std::move(block), heldBack, pastStack](BaseNetApi *request) {
            if (!alive) {
                if (pastStack)
                    request->deleteLater();
                return;
            }
            if (!request->owner().isToldNow()) {
                if (heldBack)
                    heldBack(request);
                return;
            }
            if (block)
                block(request);
        };
    };
    startWithCompletionBlockWithSuccess(guarded(std::move(success)), guarded(std::move(failure)));
}

void BaseNetApi::start()
{
    if (m_operation.m_executing)
        return;
    ++m_generation;
    m_operation.m_executing = true;
    m_operation.m_finished = false;
    m_requestSent = false;
    m_outcomeUnknown = false;

    // The arguments are taken now, so they carry the user signed in at this moment, whose news
    // the answer is.
    m_owner = AnswerOwner::signedInNow();
    m_sendUrl = fullRequestUrl();
    m_sendMethod = requestMethod();
    m_sendArguments = requestArgument();
    m_sendMultipart = m_sendMethod == RequestMethodPost && hasMultipartBody();

    startHook();

    if (!isUsableUrl(m_sendUrl)) {
        if (m_sendUrl.scheme().toLower() == QLatin1String("http"))
            qCWarning(lcNet) << "refused plain-http request to" << FormEncoding::redacted(m_sendUrl);
        else
            qCWarning(lcNet) << "refused request to an unusable URL" << FormEncoding::redacted(m_sendUrl);
        const quint64 generation = m_generation;
        // Even a request that never leaves reports its failure later, never inside start().
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation && m_operation.m_executing)
                failBeforeSending();
        });
        return;
    }
    NetworkAgent::shared().add(this);
}

void BaseNetApi::stop()
{
    if (!m_operation.m_executing)
        return;
    NetworkAgent::shared().remove(this);
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    ++m_generation;
    m_operation.m_executing = false;
    m_operation.m_finished = true;
    m_success = nullptr;
    m_failure = nullptr;
    stopHook();
}

void BaseNetApi::discard()
{
    stop();
    deleteLater();
}

QNetworkReply *BaseNetApi::send(QNetworkAccessManager *manager)
{
    QUrl url = m_sendUrl;
    QNetworkRequest request;
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt sends a request again by itself when its connection drops before an answer began; a
    // body that cannot be rewound stops that for every request that must go out once.
    const bool once = !isIdempotent();

    QNetworkReply *reply = nullptr;
    if (m_sendMethod == RequestMethodPost) {
        request.setUrl(url);
        if (m_sendMultipart) {
            auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            for (auto it = m_sendArguments.cbegin(); it != m_sendArguments.cend(); ++it) {
                QHttpPart field;
                field.setHeader(QNetworkRequest::ContentDispositionHeader,
                                QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
                const QByteArray value = it.value().toString().toUtf8();
                // One part that cannot be rewound keeps the whole form from being sent again.
                if (once)
                    field.setBodyDevice(new OneShotBody(value, body));
                else
                    field.setBody(value);
                body->append(field);
            }
            appendMultipartParts(body);
            reply = manager->post(request, body);
            body->setParent(reply);
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
            const QByteArray form = FormEncoding::encode(m_sendArguments);
            if (once) {
                auto *body = new OneShotBody(form);
                reply = manager->post(request, body);
                body->setParent(reply);
            } else {
                reply = manager->post(request, form);
            }
        }
    } else {
        if (!m_sendArguments.isEmpty()) {
            QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
            if (!query.isEmpty())
                query += '&';
            query += FormEncoding::encode(m_sendArguments);
            url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
        }
        request.setUrl(url);
        if (once) {
            // A GET has no body to refuse a rewind: an empty one does it ("Content-Length: 0").
            auto *body = new OneShotBody(QByteArray());
            reply = manager->sendCustomRequest(request, QByteArrayLiteral("GET"), body);
            body->setParent(reply);
        } else {
            reply = manager->get(request);
        }
    }
    qCDebug(lcNet) << (m_sendMethod == RequestMethodPost ? "POST" : "GET") << FormEncoding::redacted(url);
    m_reply = reply;
    connect(reply, &QNetworkReply::requestSent, this, [this, reply] {
        if (reply == m_reply)
            m_requestSent = true;
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { transferEnded(reply); });
    // The time-out counts from sending, whatever still trickles in, so a server sending a byte now
    // and then cannot hold one of the few slots for ever; the abort ends the transfer through the
    // failure path like any lost connection.
    TransferDeadline::arm(reply, kTimeoutSeconds);
    return reply;
}

void BaseNetApi::transferEnded(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool valid = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
    m_responseStatusCode = status;
    m_responseString = reply->isOpen() ? QString::fromUtf8(reply->readAll()) : QString();
    // Once the request is out, only an envelope tells what the server did with it. The transport
    // asks to send a request again only after it went out and its connection dropped.
    const bool sent = m_requestSent || status != 0 || reply->error() == QNetworkReply::ContentReSendError;
    m_outcomeUnknown = sent && !(valid && isJsonObject(m_responseString));
    qCDebug(lcNet) << FormEncoding::redacted(m_sendUrl) << "status" << status << reply->error();
    // The slot goes to the next waiting request before this one's blocks run.
    NetworkAgent::shared().finished(this);
    if (valid)
        finishWithAnswer();
    else
        finishWithFailure();
}

void BaseNetApi::failBeforeSending()
{
    m_outcomeUnknown = false;
    m_responseStatusCode = 0;
    m_responseString.clear();
    finishWithFailure();
}

void BaseNetApi::finishWithAnswer()
{
    finish(true);
}

void BaseNetApi::finishWithFailure()
{
    finish(false);
}

void BaseNetApi::finish(bool answered)
{
    m_operation.m_executing = false;
    m_operation.m_finished = true;
    CompletionBlock block = std::move(answered ? m_success : m_failure);
    m_success = nullptr;
    m_failure = nullptr;
    // Any hook or filter may end with this request deleted by its owner.
    QPointer<BaseNetApi> self(this);
    stopHook();
    if (!self)
        return;
    if (answered)
        requestCompleteFilter();
    else
        requestFailedFilter();
    if (!self)
        return;
    if (block)
        block(this);
}

void BaseNetApi::startHook()
{
    if (NetLoadingDelegate *delegate = netLoadingDelegate())
        delegate->startLoading();
}

void BaseNetApi::stopHook()
{
    if (NetLoadingDelegate *delegate = netLoadingDelegate())
        delegate->stopLoading();
}

void BaseNetApi::requestCompleteFilter()
{
    const QJsonDocument document = QJsonDocument::fromJson(m_responseString.toUtf8());
    if (!document.isObject()) {
        // The user cannot tell what happened from such an answer: it is told as a lost connection.
        if (showsFailureText())
            Hud::showText(kConnectFailedText);
        return;
    }
    const QJsonObject envelope = document.object();
    const QString success = strForKey(envelope, QStringLiteral("success"));
    if (success == QLatin1String("2")) {
        // An answer for a session that is no longer the signed-in one (signed out, signed in
        // again, or another user signed in since) says nothing of the session now: nobody is
        // signed out for it.
        if (!m_owner.isSessionNow())
            return;
        if (SessionExpireDelegate *delegate = sessionDelegate())
            delegate->sessionIsExpire(this);
        return;
    }
    if (success == QLatin1String("0")) {
        m_isCorrectResult = true;
        return;
    }
    const QJsonValue message = envelope.value(QStringLiteral("message"));
    if (m_needShowError && message.isString() && m_owner.isToldNow()) {
        const QString text = StringUtil::convertUnicodeToString(message.toString());
        if (isNonEmptyValue(text))
            Hud::showText(text);
    }
}

bool BaseNetApi::showsFailureText() const
{
    return m_needShowError && !(m_outcomeFollowedUp && m_outcomeUnknown) && m_owner.isToldNow();
}

void BaseNetApi::requestFailedFilter()
{
    if (showsFailureText())
        Hud::showText(kConnectFailedText);
    if (NoNetWorkingDelegate *delegate = noNetWorkingDelegate())
        delegate->noNetWorking();
}
