/*
 * Holds the latest payment owner in one function-local static; started() replaces it and the other
 * two read it.
 */
#include "orders/PaymentChannelOwner.h"

namespace {

AnswerOwner &latestOwner()
{
    static AnswerOwner owner;
    return owner;
}

} // namespace

AnswerOwner PaymentChannelOwner::started()
{
    latestOwner() = AnswerOwner::signedInNow();
    return latestOwner();
}

const AnswerOwner &PaymentChannelOwner::latest()
{
    return latestOwner();
}

bool PaymentChannelOwner::isToldNow()
{
    return latestOwner().isToldNow();
}
