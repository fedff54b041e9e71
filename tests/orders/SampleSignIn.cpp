/*
 * Logs the sample user in through the sample server's API, stores the answer's data as the
 * client's signed-in user, and returns its session id, or an empty string when the success field
 * is not "0".
 */
#include "SampleSignIn.h"
#include "SampleServer.h"

#include "model/GlobalData.h"

#include <QJsonDocument>

std::string signInSampleUser(SampleServer &sample)
{
    const SampleApi::Json login =
        sample.api().handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
    if (login.value("success", "") != "0")
        return {};
    GlobalData::sharedInstance()->setSelfInfo(
        UserInfoModel(QJsonDocument::fromJson(QByteArray::fromStdString(login["data"].dump())).object()));
    return login["data"].value("sessionId", "");
}
