#include "net/LogoutService.h"

#include "core/AppKeys.h"
#include "net/LogoutNetApi.h"

#include "core/KeyChainStore.h"
#include "model/AnswerOwner.h"
#include "model/GlobalData.h"
#include "model/HeaderImage.h"
#include "platform/CookieStore.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"

#include <QCoreApplication>
#include <QNetworkCookie>

const QString LogoutService::kInvalidAlias = QStringLiteral("un_valid_Alias");
const QString LogoutService::kAliasType = QStringLiteral("PMQ_User");

namespace {

const QStringList kSessionCookies{QStringLiteral("sessionID"), QStringLiteral("sessionId")};

} // namespace

LogoutService::LogoutService(QObject *parent)
    : QObject(parent)
{
}

LogoutService *LogoutService::shared()
{
    static QPointer<LogoutService> service;
    if (!service)
        service = new LogoutService(QCoreApplication::instance());
    return service;
}

void LogoutService::logout(LocalSignOut localSignOut)
{
    auto *request = new LogoutNetApi(this);
    m_requests.append(request);
    QPointer<LogoutService> self(this);
    auto ended = [self, localSignOut](BaseNetApi *finished) {
        if (self)
            self->requestEnded(static_cast<LogoutNetApi *>(finished), localSignOut);
    };
    request->startWithCompletionBlockWithSuccess(ended, ended);

    // The request has taken its session id; from here on nothing may sign this user back in,
    // even when its answer never comes.
    KeyChainStore::deleteKeyData(KeyChainStore::kUserPassword);
    PushService::shared().setAlias(kInvalidAlias, kAliasType);
    if (localSignOut == LocalSignOut::AtOnce)
        signOutLocally();
}

void LogoutService::signOutLocally()
{
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    HeaderImage::remove();
    NotificationCenter::defaultCenter().postNotification(AppKeys::kChangeHeaderNotification);
}

QList<LogoutNetApi *> LogoutService::runningRequests() const
{
    QList<LogoutNetApi *> running;
    for (const QPointer<LogoutNetApi> &request : m_requests) {
        if (request && !request->requestOperation().isFinished())
            running.append(request);
    }
    return running;
}

void LogoutService::requestEnded(LogoutNetApi *request, LocalSignOut localSignOut)
{
    // The request went under the leaving session. A user who signed in while the answer was on
    // its way keeps the session and its cookies; the cookies of the session that left go,
    // whether the server answered or not.
    const AnswerOwner &leaving = request->owner();
    if (!leaving.isNobody() && leaving.isSessionNow()) {
        if (localSignOut == LocalSignOut::WhenRequestEnds)
            signOutLocally();
        else
            GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
    const bool someoneSignedIn = GlobalData::sharedInstance()->isSignedIn();
    CookieStore *store = CookieStore::shared();
    for (const QNetworkCookie &cookie : store->cookies()) {
        if (!kSessionCookies.contains(QString::fromUtf8(cookie.name())))
            continue;
        if (!someoneSignedIn || QString::fromUtf8(cookie.value()) == leaving.sessionId())
            store->deleteCookie(cookie);
    }
    m_requests.removeAll(request);
    m_requests.removeAll(nullptr);
    request->deleteLater();
    emit finished();
}
