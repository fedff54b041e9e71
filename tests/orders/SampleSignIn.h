#pragma once

#include <string>

class SampleServer;

// Signs the sample user (13800138000 / 123456) in on the sample server and makes the answer the
// client's signed-in user, as the login screen would; gives the session id ("" when refused).
[[nodiscard]] std::string signInSampleUser(SampleServer &sample);
