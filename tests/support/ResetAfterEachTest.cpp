#include "support/ResetAfterEachTest.h"

#include "support/FreshPhone.h"

#include "platform/Timer.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
// A function's own static: a program's setReset runs among the static initialisers, in no set
// order with this file's.
ResetAfterEachTest::Reset &installed()
{
    static ResetAfterEachTest::Reset reset = &FreshPhone::resetStandIns;
    return reset;
}
} // namespace

void ResetAfterEachTest::setReset(Reset reset)
{
    installed() = reset;
}

void ResetAfterEachTest::OnTestEnd(const ::testing::TestInfo &)
{
    // What the test handed to deleteLater() goes first: a screen left to die must not answer a
    // notification or a timer of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    installed()();
    Timer::setTimeScale(1.0);
}
