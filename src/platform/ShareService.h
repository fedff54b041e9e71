#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The social-sharing service (share sheet to WeChat and QQ). Registration names the active
// share platforms; the service then asks, per connection platform, for its client library and
// credentials. The local stand-in records registrations and shares and answers every share
// with a scriptable state.
class ShareService
{
public:
    // Platform numbers of the service.
    enum Platform { WeChatSession = 22, WeChatTimeline = 23, QQFriend = 24, WeChat = 997, QQ = 998 };
    // What a share ended with.
    enum class State { Success, Fail, Cancel };

    // The client library and credentials of one connection platform, filled by the app.
    struct Connection
    {
        QString library;
        QString appId;
        QString appKey;
        QString appSecret;
        QString authType;
    };
    using Configure = std::function<void(int platform, Connection &connection)>;

    // One share asked for.
    struct ShareRequest
    {
        int platform = 0;
        QVariantMap content;
    };

    // The service of this run.
    static ShareService &shared();

    // Registers with the application key and the active platforms; `configure` is asked once
    // per connection platform (997 for WeChat, 998 for QQ). An empty key leaves sharing off.
    bool registerApp(const QString &appKey, const QList<int> &activePlatforms, const Configure &configure);
    // Whether the service was registered with a key.
    bool isRegistered() const;
    // The active share platforms given at registration.
    QList<int> activePlatforms() const;
    // The connection platforms the service asked the app to configure, in order.
    QList<int> configuredPlatforms() const;
    // The connection the app gave for a connection platform (empty when never asked).
    Connection connection(int platform) const;
    // Whether an active platform can be shared to (registered, and its connection has an identifier).
    bool canShareTo(int platform) const;
    // The connection platform a share platform goes through (22 and 23 through 997, 24 through 998).
    static int connectionPlatformFor(int platform);

    // Shares `content` ("text", "title", "url", "image") to a platform; `done` gets the state later.
    void share(int platform, const QVariantMap &content, std::function<void(State)> done);
    // Shows the share sheet, without anchor, listing the active platforms by name; a tap shares
    // `content` to that platform and the outcome is not looked at.
    void showShareSheet(const QVariantMap &content);
    // The name the share sheet gives a platform ("微信好友", "微信朋友圈", "QQ好友"; "分享" otherwise).
    static QString platformTitle(int platform);
    // Every share asked for, in order.
    QList<ShareRequest> shareRequests() const;
    // Tests: the state the following shares end with (Success unless set).
    void setNextShareState(State state);
    // Back to the state before registration (tests).
    void reset();

private:
    ShareService() = default;
    bool m_registered = false;
    QList<int> m_active;
    QList<int> m_configured;
    QMap<int, Connection> m_connections;
    QList<ShareRequest> m_shares;
    State m_nextState = State::Success;
};
