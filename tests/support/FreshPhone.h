#pragma once

// The phone's stand-ins as a new install finds them. Only the platform is reached, so the test
// programs of every folder link it; FreshClient adds the client's own state on top.
namespace FreshPhone {

// Empty user defaults, the settings as shipped, an empty key chain, cookie jar and picture cache,
// the application, push, payment, share, analytics, crash, telephone, maps, camera, album,
// scanner, speech, location and network stand-ins untouched, no return URL waiting, and no HUD or
// toast text recorded.
void resetStandIns();

} // namespace FreshPhone
