#pragma once

#include "support/ScreenDriver.h"

#include "net/BaseNetApi.h"

// Waits until no request is on its way or waiting for its turn, so every answer has been shown.
// Apart from the screen driver, which the tests of the platform alone use too.
inline bool waitUntilAllAnswered(int timeoutMs = 5000)
{
    return ScreenDriver::waitUntil([] { return BaseNetApi::runningCount() == 0 && BaseNetApi::waitingCount() == 0; }, timeoutMs);
}
