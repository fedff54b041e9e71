#pragma once

#include <string>

// The sample data's first user, as the tests sign in with it, and what the server answers while
// wrong passwords hold an address back or while it is too busy to check one. Spelled here as the
// client and the server speak them, so a changed value on either side shows.
namespace SampleAccount {

inline const std::string kPhone = "13800138000";
inline const std::string kUserName = "pmq_sample"; // the same account as kPhone
inline const std::string kPasswordMd5 = "e10adc3949ba59abbe56e057f20f883e"; // "123456"
inline const std::string kNewPasswordMd5 = "c33367701511b4f6020ec61ded352059"; // "654321"
inline const std::string kWrongMd5 = "00000000000000000000000000000000";

inline std::string waitText(int seconds)
{
    return "密码错误次数过多,请" + std::to_string(seconds) + "秒后再试";
}

// What a password call is told when no hashing turn open to it is free.
inline const std::string kBusy = "服务器繁忙,请稍后再试";

} // namespace SampleAccount
