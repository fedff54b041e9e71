#include "core/ViewAdditional.h"

#include "platform/ViewController.h"

#include <QWidget>

ViewController *ViewAdditional::viewController(const QWidget *view)
{
    // The search starts at the superview: a controller's own root view answers the controller
    // that contains it, not itself.
    if (!view || !view->parentWidget())
        return nullptr;
    return ViewController::controllerForView(view->parentWidget());
}
