#include "OrderScreenFixture.h"

#include "support/FreshClient.h"

#include "app/AppDelegate.h"
#include "common/UserInfoRefresher.h"
#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/UserInfoNetApi.h"
#include "orders/ChannelPayment.h"
#include "orders/MoneyGate.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AlipayService.h"
#include "platform/Application.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/Timer.h"
#include "platform/UnionPayService.h"
#include "platform/WeChatApi.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

void OrderScreenFixture::SetUp()
{
    Timer::setTimeScale(kTimeScale);
    FreshClient::startAt(server.baseUrl());
    AppSettings::shared().setValue(AppSettings::kWeChatAppId, QStringLiteral("wx0000000000sample"));
    AppSettings::shared().setValue(AppSettings::kWeChatMchId, QStringLiteral("1900000001"));
    AppSettings::shared().setValue(AppSettings::kWeChatApiKey, kMerchantKey);
    WeChatApi::shared().registerApp(QStringLiteral("wx0000000000sample"), QStringLiteral("pmq"));
    GlobalData::sharedInstance()->setPopToAfterPayVC(nullptr);
    m_prepareReply = FakeServer::Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-1")}});
    server.setHandler([this](const RecordedRequest &request) { return replyFor(request); });

    // The delegate receives the return URLs as in the app; the start-up itself is not run, but
    // the money gate is started as it starts it, once the client is a new install again.
    delegate = new AppDelegate;
    Application::shared().setDelegate(delegate);
    MoneyGate::start();

    buildStack(QStringLiteral("老沂蒙火锅"));
}

void OrderScreenFixture::TearDown()
{
    // What a test's handler reads is the fixture's: no call of it may outlive the test.
    server.setHandler({});
    // The refresh after money moved belongs to the application, not to a page: it ends here,
    // not in the next test (an answer let come is quicker than a connection cut).
    (void)QTest::qWaitFor([] { return !UserInfoRefresher::shared()->userInfoNetApi()
                                      || UserInfoRefresher::shared()->userInfoNetApi()->requestOperation().isFinished(); },
                          3000);
    UserInfoRefresher::shared()->stop();
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->dismiss();
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    tearDownStack();
    Application::shared().setDelegate(nullptr); // deletes the delegate
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    GlobalData::sharedInstance()->setPopToAfterPayVC(nullptr);
    WeChatApi::shared().reset();
    AlipayService::shared().reset();
    UnionPayService::shared().reset();
    // The payments a test handed to a channel come back in no later test.
    ChannelPayment::reset();
    AppSettings::shared().reload();
    Timer::setTimeScale(1.0);
}

FakeServer::Reply OrderScreenFixture::replyFor(const RecordedRequest &request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (request.endpoint == QLatin1String("getUserInfo")) {
        QJsonObject user{{QStringLiteral("nickName"), QStringLiteral("拼友小王")}};
        if (!m_balance.isNull())
            user.insert(QStringLiteral("balance"), m_balance);
        return FakeServer::Reply::ok(user);
    }
    if (request.endpoint.startsWith(QLatin1String("postPayFor")))
        return m_prepareReply;
    return FakeServer::Reply::ok();
}

void OrderScreenFixture::signIn(const QString &balance)
{
    QJsonObject user{{QStringLiteral("userName"), QStringLiteral("pmq_sample")},
                     {QStringLiteral("phone"), QStringLiteral("13800138000")},
                     {QStringLiteral("sessionId"), QStringLiteral("SID-24")}};
    if (!balance.isNull())
        user.insert(QStringLiteral("balance"), balance);
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
}

void OrderScreenFixture::setServerBalance(const QJsonValue &balance)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_balance = balance;
}

void OrderScreenFixture::setPrepareReply(const FakeServer::Reply &reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prepareReply = reply;
}

QList<RecordedRequest> OrderScreenFixture::prepareRequests() const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : server.requests()) {
        if (request.endpoint.startsWith(QLatin1String("postPayFor")))
            found.append(request);
    }
    return found;
}

bool OrderScreenFixture::hudShown(const QString &text, int timeoutMs)
{
    return QTest::qWaitFor([&text] { return Hud::shownTexts().contains(text); }, timeoutMs);
}

bool OrderScreenFixture::alertToldAndClosed(const QString &title, int timeoutMs)
{
    auto shown = [&title] {
        const QList<Alert *> alerts = Alert::visibleAlerts();
        return std::any_of(alerts.cbegin(), alerts.cend(), [&title](Alert *alert) { return alert->title() == title; });
    };
    if (!QTest::qWaitFor(shown, timeoutMs))
        return false;
    return driver->tapAlertButton(QStringLiteral("知道了"));
}
