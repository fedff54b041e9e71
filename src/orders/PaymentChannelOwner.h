#pragma once

#include "model/AnswerOwner.h"

// Whose the outside payment under way is. The phone runs one outside payment at a time (it
// switches to the channel's app), and what the channel comes back with (WeChat Pay's answer,
// UnionPay's return URL, Alipay's callback) names no user: it is the news of the user who
// started the latest one, shown only as AnswerOwner::isToldNow allows.
class PaymentChannelOwner
{
public:
    // A channel is being started for the user signed in now; returns that owner.
    static AnswerOwner started();
    // The owner of the latest channel started (nobody before any).
    [[nodiscard]] static const AnswerOwner &latest();
    // Whether what the latest channel returns with may be shown now.
    [[nodiscard]] static bool isToldNow();

    PaymentChannelOwner() = delete;
};
