#pragma once

class BaseViewController;
class StoreInfoModel;

// The screens the home and nearby tabs both open for what their bars and rows tell them, pushed
// on the stack of the screen given (nothing without one).
namespace DiscoveryNavigation {

// Pushes the store page of `store`.
void openStore(BaseViewController *screen, const StoreInfoModel &store);
// Pushes the user's messages when someone is signed in, else presents the login screen.
void openMessages(BaseViewController *screen);

} // namespace DiscoveryNavigation
