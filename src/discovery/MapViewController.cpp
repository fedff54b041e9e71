#include "discovery/MapViewController.h"

MapViewController::MapViewController(const StoreInfoModel &storeInfo, QObject *parent)
    : BaseViewController(parent)
    , m_storeInfo(storeInfo)
{
}

void MapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_storeInfo.storeName());
}
