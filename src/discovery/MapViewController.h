#pragma once

#include "core/BaseViewController.h"
#include "model/StoreInfoModel.h"

// The map of one store, titled with its name: a pin at the store and the hand-off of the
// route to a map application. Opened from the nearby list and from the store page for a store
// whose point is known.
class MapViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The map page of `storeInfo`.
    explicit MapViewController(const StoreInfoModel &storeInfo, QObject *parent = nullptr);

    // The store shown.
    const StoreInfoModel &storeInfo() const { return m_storeInfo; }

    // Titles the page with the store's name.
    void viewDidLoad() override;

private:
    StoreInfoModel m_storeInfo;
};
