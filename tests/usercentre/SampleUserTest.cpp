/*
 * Signs the sample user in through the sample server's API, builds a UserInfoModel from the login
 * data, then refreshes with the returned session id and merges that data into an empty model. Both
 * models must read level 7, and the refreshed one must also carry a nickname and an address.
 */
#include "SampleServer.h"

#include "model/UserInfoModel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// The personal tab of the sample user shows the level badge "v7".
TEST(SampleUserTest, TheSampleUserSignsInAndRefreshesAtLevelSeven)
{
    SampleServer server;
    SampleApi &api = server.api();
    const SampleApi::Json login =
        api.handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
    // A `success` of "0" marks an accepted call; the ASSERT stops the test before it reads data
    // that an error reply would not hold.
    ASSERT_EQ(login.value("success", ""), "0");
    const auto toObject = [](const SampleApi::Json &json) {
        // Dumps the reply to JSON text and parses it back as a QJsonObject, the form UserInfoModel
        // reads.
        return QJsonDocument::fromJson(QByteArray::fromStdString(json.dump())).object();
    };
    const UserInfoModel user(toObject(login["data"]));
    EXPECT_EQ(user.level(), 7);

    const SampleApi::Json refresh = api.handle("getUserInfo", {{"sessionId", login["data"].value("sessionId", "")}});
    ASSERT_EQ(refresh.value("success", ""), "0");
    UserInfoModel merged;
    merged.setWithDict(toObject(refresh["data"]));
    EXPECT_EQ(merged.level(), 7);
    EXPECT_FALSE(merged.nickName().isEmpty());
    EXPECT_FALSE(merged.address().isEmpty());
}
