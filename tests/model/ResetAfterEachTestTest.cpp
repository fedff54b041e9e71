#include "support/FreshClient.h"
#include "support/QtPrinters.h"

#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

// The two tests run one after the other when the program runs whole: the first leaves behind what
// tests change, the second must find a new install, as it does when ctest runs it alone.
namespace {

bool g_leftBehind = false;
QStringList g_newInstallItems;
QPointer<QObject> g_handedToDeleteLater;

QStringList firstCategoryItems()
{
    QStringList names;
    for (const SearchSubTypeModel &item : GlobalData::sharedInstance()->defaultTypeList().first().list())
        names << item.name();
    return names;
}

} // namespace

TEST(ResetAfterEachTest, AFirstTestLeavesItsChangesBehind)
{
    g_newInstallItems = firstCategoryItems();
    ASSERT_FALSE(g_newInstallItems.isEmpty());
    // The templates of a correct answer, stored and applied as the home page does it.
    const QJsonArray templates{QJsonObject{{QStringLiteral("id"), 1},
                                           {QStringLiteral("name"), GlobalData::sharedInstance()->defaultTypeList().first().name()},
                                           {QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("id"), 99},
                                                                                           {QStringLiteral("name"), QStringLiteral("错误项目")}}}}}};
    const QJsonObject answer{{QStringLiteral("success"), QStringLiteral("0")},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("dataList"), templates}}}};
    UserDefaults::standard().setObject(QString::fromUtf8(QJsonDocument(answer).toJson()), QStringLiteral("templates"));
    GlobalData::sharedInstance()->setDefaultTypeList(GlobalData().defaultTypeList());
    ASSERT_EQ(firstCategoryItems(), QStringList{QStringLiteral("错误项目")});
    UserInfoModel user;
    user.setSessionId(QStringLiteral("S-1"));
    GlobalData::sharedInstance()->setSelfInfo(user);
    GlobalData::sharedInstance()->setLocationCity(QStringLiteral("济南市"));
    Timer::setTimeScale(0.01);
    g_handedToDeleteLater = new QObject;
    g_handedToDeleteLater->deleteLater();
    g_leftBehind = true;
}

TEST(ResetAfterEachTest, TheNextTestFindsANewInstall)
{
    if (!g_leftBehind)
        return;
    EXPECT_FALSE(UserDefaults::standard().hasKey(QStringLiteral("templates")));
    EXPECT_EQ(firstCategoryItems(), g_newInstallItems);
    EXPECT_FALSE(GlobalData::sharedInstance()->isSignedIn());
    EXPECT_EQ(GlobalData::sharedInstance()->locationCity(), QString());
    EXPECT_EQ(Timer::timeScale(), 1.0);
    EXPECT_FALSE(g_handedToDeleteLater) << "what the test before handed to deleteLater() is gone";
}
