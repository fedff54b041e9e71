/*
 * Removes a controller from its navigation stack by setting back the stack's list without it,
 * unanimated. No controller or no stack does nothing.
 */
#include "core/ViewControllerAdditional.h"

#include "platform/NavigationController.h"

void ViewControllerAdditional::removeFromNavigationController(ViewController *controller)
{
    if (!controller)
        return;
    NavigationController *navigation = controller->navigationController();
    if (!navigation)
        return;
    QList<ViewController *> controllers = navigation->viewControllers();
    controllers.removeAll(controller);
    navigation->setViewControllers(controllers, false);
}
