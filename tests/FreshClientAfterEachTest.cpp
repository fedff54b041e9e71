#include "support/FreshClient.h"
#include "support/ResetAfterEachTest.h"

// This program links the client's own state (the signed-in user, the home categories): after each
// test that is put back too, not only the phone's stand-ins.
namespace {
[[maybe_unused]] const bool kClientResetAfterEachTest = (ResetAfterEachTest::setReset(&FreshClient::resetStandIns), true);
} // namespace
