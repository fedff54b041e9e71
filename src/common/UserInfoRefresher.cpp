#include "common/UserInfoRefresher.h"

#include "net/ResponseReader.h"

#include "core/BaseViewController.h"
#include "model/GlobalData.h"

#include <QCoreApplication>
#include <QJsonObject>

UserInfoRefresher::UserInfoRefresher(BaseViewController *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
}

UserInfoRefresher::UserInfoRefresher(SessionExpireDelegate *delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_ofNoScreen(true)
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
    // Owned here: the blocks never outlive the refresher.
    auto *api = new UserInfoNetApi(this);
    api->setNeedShowError(!m_ofNoScreen);
    BaseViewController *screen = m_screen;
    if (m_ofNoScreen) {
        // A refresh of no screen goes on when the page that asked for it leaves at once, and that
        // page only answers a session expiry while it is there.
        if (SessionExpireDelegate *delegate = m_delegate ? m_delegate.get() : screen)
            api->setSessionDelegate(delegate);
        screen = nullptr;
    }
    // The session id goes only with a session-expiry delegate, so none goes for a screen that is gone.
    m_userInfoNetApi.start(
        screen, api, BaseNetApi::SessionExpiryRole,
        [this](UserInfoNetApi *request) {
            const std::optional<QJsonObject> data =
                request->isCorrectResult() ? ResponseReader::dataObject(request->responseString()) : std::nullopt;
            // A sign-out while the answer was on its way leaves nobody to merge into, and a
            // user who signed in since gets nothing of the one the answer was for.
            if (data && request->owner().updateSelfInfo(*data))
                emit refreshed();
            else
                emit notRefreshed();
        },
        [this](UserInfoNetApi *) { emit notRefreshed(); });
    return true;
}

void UserInfoRefresher::stop()
{
    m_userInfoNetApi.discard();
}

UserInfoNetApi *UserInfoRefresher::userInfoNetApi() const
{
    return m_userInfoNetApi.get();
}

UserInfoRefresher *UserInfoRefresher::shared()
{
    static QPointer<UserInfoRefresher> refresher;
    if (!refresher) {
        // Nobody waits for it on screen: its failure would be told on whatever page is shown by then.
        refresher = new UserInfoRefresher(static_cast<SessionExpireDelegate *>(nullptr), QCoreApplication::instance());
    }
    return refresher;
}

void UserInfoRefresher::refreshAfterMoneyMoved(BaseViewController *screen)
{
    UserInfoRefresher *refresher = shared();
    refresher->m_screen = screen;
    refresher->m_delegate.reset();
    refresher->refresh();
}

void UserInfoRefresher::refreshAfterMoneyMoved(SessionExpireDelegate *delegate)
{
    UserInfoRefresher *refresher = shared();
    refresher->m_screen = nullptr;
    refresher->m_delegate.reset(delegate);
    refresher->refresh();
}
