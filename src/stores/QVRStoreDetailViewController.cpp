#include "stores/QVRStoreDetailViewController.h"

#include "core/Theme.h"
#include "model/GlobalData.h"
#include "net/StoreDetailNetApi.h"

#include <QLabel>
#include <QWidget>

QVRStoreDetailViewController::QVRStoreDetailViewController(const QString &storeId, const QString &, QObject *parent)
    : BaseViewController(parent)
    , m_storeId(storeId)
{
}

QVRStoreDetailViewController::~QVRStoreDetailViewController()
{
    if (m_storeApi)
        m_storeApi->stop();
}

void QVRStoreDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto *name = new QLabel(view());
    name->setObjectName(QStringLiteral("storeNameLabel"));
    name->setFont(Theme::boldSystemFont(18));
    name->setAlignment(Qt::AlignCenter);
    name->setGeometry(0, 20, view()->width(), 44);
    m_nameLabel = name;
    GlobalData::sharedInstance()->setPopToAfterPayVC(this);
    loadStore();
}

bool QVRStoreDetailViewController::hasData() const
{
    return m_storeInfo.has_value();
}

void QVRStoreDetailViewController::loadStore()
{
    if (m_storeApi)
        m_storeApi->discard();
    auto *api = new StoreDetailNetApi(m_storeId, this);
    m_storeApi = api;
    api->setNetLoadingDelegate(this);
    api->setNoNetWorkingDelegate(this);
    QPointer<QVRStoreDetailViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf](BaseNetApi *request) {
            if (!weakSelf)
                return;
            if (request->isCorrectResult()) {
                weakSelf->m_storeInfo = static_cast<StoreDetailNetApi *>(request)->getStoreDetail();
                if (weakSelf->m_storeInfo && weakSelf->m_nameLabel) {
                    weakSelf->m_nameLabel->setText(weakSelf->m_storeInfo->storeName());
                    weakSelf->setTitle(weakSelf->m_storeInfo->storeName());
                }
            }
            weakSelf->showNoDataView();
        },
        {});
}
