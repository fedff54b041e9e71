#pragma once

#include "platform/ViewController.h"

// The first page of the older contacts screen ("直接邀请"); it shows nothing.
class KWFirstContactViewController : public ViewController
{
    Q_OBJECT
public:
    // An empty page.
    explicit KWFirstContactViewController(QObject *parent = nullptr);
};
