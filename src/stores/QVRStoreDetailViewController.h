#pragma once

#include "core/BaseViewController.h"

#include "model/StoreInfoModel.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class StoreDetailNetApi;

// The store page: loads one store by its id and shows it; with no store to show, the no-data
// placeholder. It registers itself as the page to come back to after a payment.
class QVRStoreDetailViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A page for the store `storeId`; the name is not used, the page shows the name it loads.
    QVRStoreDetailViewController(const QString &storeId, const QString &storeName, QObject *parent = nullptr);
    ~QVRStoreDetailViewController() override;

    // Builds the view, loads the store and registers for the return after a payment.
    void viewDidLoad() override;
    // Whether a store record is held.
    bool hasData() const override;

    // The id of the store shown.
    QString storeId() const { return m_storeId; }
    // The store loaded (nothing before a correct answer).
    const std::optional<StoreInfoModel> &storeInfo() const { return m_storeInfo; }
    // Loads the store again.
    void loadStore();

private:
    QString m_storeId;
    std::optional<StoreInfoModel> m_storeInfo;
    QPointer<StoreDetailNetApi> m_storeApi;
    QPointer<QLabel> m_nameLabel;
};
