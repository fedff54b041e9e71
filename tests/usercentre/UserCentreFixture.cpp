#include "UserCentreFixture.h"

#include "support/AllAnswered.h"
#include "support/FreshClient.h"
#include "support/RecordedAnswers.h"

#include "account/LoginViewController.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/LogoutService.h"
#include "net/NetworkAgent.h"
#include "net/OSSManager.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AppSettings.h"
#include "platform/Dispatch.h"
#include "platform/OssClient.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QTest>

void UserCentreFixture::SetUp()
{
    FreshClient::resetStandIns();
    FreshClient::pointWithStorageAt(server.baseUrl());
    LoginViewController::registerAsLoginScreen();
    buildStack(QStringLiteral("个人中心"));
}

void UserCentreFixture::TearDown()
{
    // What a test's handler reads is the fixture's: no call of it may outlive the test.
    server.setHandler({});
    server.release();
    // A request cut off on its way keeps the fake server's worker waiting for its bytes until
    // the server's read time-out: requests end before the server goes.
    EXPECT_TRUE(waitUntilAllAnswered());
    for (Alert *alert : Alert::visibleAlerts())
        alert->dismiss();
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->dismiss();
    // Logouts and uploads end before the next test starts from a fresh install.
    EXPECT_TRUE(QTest::qWaitFor([] { return LogoutService::shared()->runningRequests().isEmpty(); }, 5000));
    tearDownStack();
    OssClient::setFactory({});
    OSSManager::sharedManager()->initOSSClientWithEndPoint(QUrl());
    Dispatch::waitForGlobal(5000);
    QApplication::processEvents();
    // A spare connection the client opened and never used would keep the fake server waiting
    // for a request until its read time-out.
    NetworkAgent::shared().manager()->clearConnectionCache();
    QApplication::processEvents();
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    AppSettings::shared().reload();
    Timer::setTimeScale(1.0);
}

void UserCentreFixture::signIn(QJsonObject fields)
{
    if (!fields.contains(QStringLiteral("sessionId")))
        fields.insert(QStringLiteral("sessionId"), QStringLiteral("SID-1"));
    GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(fields));
}

void UserCentreFixture::type(QLineEdit *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(driver->clearText(field));
    ASSERT_TRUE(driver->typeInto(field, text));
}

void UserCentreFixture::useServerStorage()
{
    server.setReply(QStringLiteral("postImageOss"), Recorded::reply(QStringLiteral("postImageOss")));
}

QString UserCentreFixture::objectPath(const QString &key)
{
    return QStringLiteral("/oss/pmq-header/") + key;
}

RecordedRequest UserCentreFixture::lastRequestTo(const QString &endpoint) const
{
    const QList<RecordedRequest> found = server.requestsTo(endpoint);
    return found.isEmpty() ? RecordedRequest() : found.last();
}
