/*
 * Constructs the empty payment-password follow-up step, passing only the parent on to
 * ViewController.
 */
#include "orders/KWPayPsw2ViewController.h"

KWPayPsw2ViewController::KWPayPsw2ViewController(QObject *parent)
    : ViewController(parent)
{
}
