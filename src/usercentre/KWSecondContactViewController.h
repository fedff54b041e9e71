#pragma once

#include "platform/ViewController.h"

// The second page of the older contacts screen ("间接邀请"); it shows nothing.
class KWSecondContactViewController : public ViewController
{
    Q_OBJECT
public:
    // An empty page.
    explicit KWSecondContactViewController(QObject *parent = nullptr);
};
