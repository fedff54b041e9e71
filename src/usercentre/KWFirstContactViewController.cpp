/*
 * An empty page; its constructor only passes the parent on.
 */
#include "usercentre/KWFirstContactViewController.h"

KWFirstContactViewController::KWFirstContactViewController(QObject *parent)
    : ViewController(parent)
{
}
