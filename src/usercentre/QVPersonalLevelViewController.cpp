/*
 * An empty `ViewController` screen with only a constructor.
 */
#include "usercentre/QVPersonalLevelViewController.h"

QVPersonalLevelViewController::QVPersonalLevelViewController(QObject *parent)
    : ViewController(parent)
{
}
