#pragma once

#include "platform/ViewController.h"

// A screen of the level feature with no content and no behaviour of its own; nothing opens it.
class QVPersonalLevelViewController : public ViewController
{
    Q_OBJECT
public:
    // An empty screen.
    explicit QVPersonalLevelViewController(QObject *parent = nullptr);
};
