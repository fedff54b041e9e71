/*
 * An empty page with nothing beyond the base view controller.
 */
#include "usercentre/KWSecondContactViewController.h"

KWSecondContactViewController::KWSecondContactViewController(QObject *parent)
    : ViewController(parent)
{
}
