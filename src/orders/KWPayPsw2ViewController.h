#pragma once

#include "platform/ViewController.h"

// The payment-password step after the code: it holds nothing of its own. Nothing opens it.
class KWPayPsw2ViewController : public ViewController
{
    Q_OBJECT
public:
    // The empty step.
    explicit KWPayPsw2ViewController(QObject *parent = nullptr);
};
