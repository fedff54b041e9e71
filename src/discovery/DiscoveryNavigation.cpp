/*
 * Pushes the store and messages screens onto the navigation stack of the screen given. Nothing
 * happens when that screen, or its navigation controller, is missing.
 */
#include "discovery/DiscoveryNavigation.h"

#include "core/BaseViewController.h"
#include "model/StoreInfoModel.h"
#include "platform/NavigationController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "usercentre/MyMsgViewController.h"

namespace DiscoveryNavigation {

void openStore(BaseViewController *screen, const StoreInfoModel &store)
{
    if (NavigationController *nav = screen ? screen->navigationController() : nullptr)
        nav->pushViewController(new QVRStoreDetailViewController(store.storeId(), store.storeName()), true);
}

void openMessages(BaseViewController *screen)
{
    if (!screen)
        return;
    // A signed-out user is shown the login screen instead, and no messages screen is pushed.
    if (!BaseViewController::isSignedIn()) {
        screen->presentLoginCtrl();
        return;
    }
    if (NavigationController *nav = screen->navigationController())
        nav->pushViewController(new MyMsgViewController, true);
}

} // namespace DiscoveryNavigation
