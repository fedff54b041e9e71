#include "common/UserInfoRefresher.h"

#include "net/ResponseReader.h"
#include "net/UserInfoNetApi.h"

#include "core/SessionExpireDelegate.h"
#include "model/GlobalData.h"

#include <QCoreApplication>
#include <QJsonObject>

UserInfoRefresher::UserInfoRefresher(SessionExpireDelegate *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
}

UserInfoRefresher::~UserInfoRefresher()
{
    stop();
}

bool UserInfoRefresher::refresh()
{
    stop();
    if (!GlobalData::sharedInstance()->isSignedIn())
        return false;
    auto *api = new UserInfoNetApi(this);
    m_userInfoNetApi = api;
    // The session id goes only with a session-expiry delegate, so the screen must still be there.
    if (SessionExpireDelegate *screen = m_screen.get())
        api->setSessionDelegate(screen);
    api->setNeedShowError(!m_silent);
    QPointer<UserInfoRefresher> self(this);
    api->startWithCompletionBlockWithSuccess(
        [self](BaseNetApi *request) {
            if (!self)
                return;
            const std::optional<QJsonObject> data =
                request->isCorrectResult() ? ResponseReader::dataObject(request->responseString()) : std::nullopt;
            // A sign-out while the answer was on its way leaves nobody to merge into, and a
            // user who signed in since gets nothing of the one the answer was for.
            const std::optional<QString> &session = request->startedSessionId();
            if (data && session && GlobalData::sharedInstance()->updateSelfInfoOfSession(*data, *session))
                emit self->refreshed();
            else
                emit self->notRefreshed();
        },
        [self](BaseNetApi *) {
            if (self)
                emit self->notRefreshed();
        });
    return true;
}

void UserInfoRefresher::stop()
{
    if (m_userInfoNetApi)
        m_userInfoNetApi->discard();
    m_userInfoNetApi = nullptr;
}

UserInfoNetApi *UserInfoRefresher::userInfoNetApi() const
{
    return m_userInfoNetApi;
}

UserInfoRefresher *UserInfoRefresher::shared()
{
    static QPointer<UserInfoRefresher> refresher;
    if (!refresher) {
        refresher = new UserInfoRefresher(nullptr, QCoreApplication::instance());
        // Nobody waits for it on screen: its failure would be told on whatever page is shown by then.
        refresher->m_silent = true;
    }
    return refresher;
}

void UserInfoRefresher::refreshAfterMoneyMoved(SessionExpireDelegate *screen)
{
    UserInfoRefresher *refresher = shared();
    refresher->m_screen = screen;
    refresher->refresh();
}
