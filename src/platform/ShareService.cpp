/*
 * Holds the sharing state for the whole process. registerApp records the active share platforms,
 * runs the configure callback once for each connection platform they map to, and stores the
 * Connection it fills. canShareTo then needs registration, an active platform and a non-blank
 * appId in that platform's connection. share logs each request and reports m_nextState, or Fail
 * when the platform cannot be shared to, through a callback posted to the event loop. reset
 * returns everything to the unregistered state.
 */
#include "platform/ShareService.h"

#include "platform/ActionSheet.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

ShareService &ShareService::shared()
{
    // A function-local static, built on first use; the private constructor makes it the only
    // instance.
    static ShareService service;
    return service;
}

int ShareService::connectionPlatformFor(int platform)
{
    // Connection platform numbers map to themselves; any other number gives 0, which registerApp
    // skips.
    switch (platform) {
    case WeChatSession:
    case WeChatTimeline:
    case WeChat:
        return WeChat;
    case QQFriend:
    case QQ:
        return QQ;
    default:
        return 0;
    }
}

bool ShareService::registerApp(const QString &appKey, const QList<int> &activePlatforms, const Configure &configure)
{
    // A blank or whitespace-only key returns false and leaves any earlier registration untouched.
    if (appKey.trimmed().isEmpty()) {
        qInfo("sharing off: the setting \"share_app_key\" is not set");
        return false;
    }
    m_registered = true;
    m_active = activePlatforms;
    // Earlier configuration is discarded, so registering again starts from scratch.
    m_configured.clear();
    m_connections.clear();
    for (int platform : activePlatforms) {
        const int parent = connectionPlatformFor(platform);
        // WeChatSession and WeChatTimeline both map to WeChat, so configure runs for 997 only
        // once.
        if (parent == 0 || m_configured.contains(parent))
            continue;
        m_configured.append(parent);
        Connection connection;
        if (configure)
            configure(parent, connection);
        // A blank appId is still stored; canShareTo then refuses every platform that goes through
        // it.
        if (connection.appId.trimmed().isEmpty())
            qInfo("sharing: platform %d has no application identifier and stays off", parent);
        m_connections.insert(parent, connection);
    }
    return true;
}

bool ShareService::isRegistered() const
{
    return m_registered;
}

QList<int> ShareService::activePlatforms() const
{
    return m_active;
}

QList<int> ShareService::configuredPlatforms() const
{
    return m_configured;
}

ShareService::Connection ShareService::connection(int platform) const
{
    return m_connections.value(platform);
}

bool ShareService::canShareTo(int platform) const
{
    if (!m_registered || !m_active.contains(platform))
        return false;
    // A connection platform never configured gives a default Connection, whose blank appId makes
    // this false.
    return !m_connections.value(connectionPlatformFor(platform)).appId.trimmed().isEmpty();
}

void ShareService::share(int platform, const QVariantMap &content, std::function<void(State)> done)
{
    m_shares.append({platform, content});
    // The state is fixed now, so a later setNextShareState does not affect a share already asked
    // for. The request is logged even when it fails.
    const State state = canShareTo(platform) ? m_nextState : State::Fail;
    // The sharing app answers after the switch back, never inside the call.
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), state] {
        // done may be empty, as it is for shares from the share sheet.
        if (done)
            done(state);
    });
}

QList<ShareService::ShareRequest> ShareService::shareRequests() const
{
    return m_shares;
}

void ShareService::setNextShareState(State state)
{
    m_nextState = state;
}

void ShareService::reset()
{
    m_registered = false;
    m_active.clear();
    m_configured.clear();
    m_connections.clear();
    m_shares.clear();
    m_nextState = State::Success;
}

void ShareService::showShareSheet(const QVariantMap &content)
{
    const QList<int> platforms = activePlatforms();
    QStringList names;
    for (int platform : platforms)
        names << platformTitle(platform);
    // Only an index inside the platform list shares; any other index the sheet reports does
    // nothing.
    ActionSheet::show(QString(), names, QStringLiteral("取消"), [platforms, content](int index) {
        if (index >= 0 && index < platforms.size())
            ShareService::shared().share(platforms.at(index), content, {});
    });
}

QString ShareService::platformTitle(int platform)
{
    switch (platform) {
    case WeChatSession:
        return QStringLiteral("微信好友");
    case WeChatTimeline:
        return QStringLiteral("微信朋友圈");
    case QQFriend:
        return QStringLiteral("QQ好友");
    default:
        // Any other number, including the connection platforms, gets the generic title.
        return QStringLiteral("分享");
    }
}
