#include "stores/GradeStoreViewController.h"

#include "core/AppServices.h"
#include "core/DictionaryAdditional.h"
#include "model/GradeInfoModel.h"
#include "net/GradeStoreNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "stores/GradeStoreView.h"

#include <QWidget>

GradeStoreViewController::GradeStoreViewController(const QString &orderId, const QString &storeName, QObject *parent)
    : BaseViewController(parent)
    , m_orderId(orderId)
{
    setTitle(isNonEmptyValue(storeName) ? storeName : QStringLiteral("发送评论"));
}

GradeStoreViewController::~GradeStoreViewController()
{
    if (m_gradeStoreNetApi)
        m_gradeStoreNetApi->stop();
}

void GradeStoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_gradeStoreView = new GradeStoreView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
}

void GradeStoreViewController::didMoveToParentViewController(ViewController *parent)
{
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent && m_gradeStoreNetApi)
        m_gradeStoreNetApi->stop();
}

GradeStoreView *GradeStoreViewController::gradeStoreView() const
{
    return m_gradeStoreView;
}

void GradeStoreViewController::gradeNet()
{
    // A rating on its way may already be stored: stopping and sending it again could rate the
    // order twice or report a stored rating as refused. The first one is awaited instead.
    if (m_rated || !m_gradeStoreView || (m_gradeStoreNetApi && !m_gradeStoreNetApi->requestOperation().isFinished()))
        return;
    GradeInfoModel gradeInfo;
    gradeInfo.setContent(m_gradeStoreView->feedbackTV()->text());
    gradeInfo.setStar(QString::number(m_gradeStoreView->star()));
    gradeInfo.setOrderId(m_orderId);
    if (m_gradeStoreNetApi)
        m_gradeStoreNetApi->discard();
    auto *api = new GradeStoreNetApi(gradeInfo, this);
    m_gradeStoreNetApi = api;
    api->setNetLoadingDelegate(this);
    api->setSessionDelegate(this);
    QPointer<GradeStoreViewController> weakSelf(this);
    api->startWithCompletionBlockWithSuccess(
        [weakSelf](BaseNetApi *request) {
            if (!weakSelf || !request->isCorrectResult())
                return;
            weakSelf->m_rated = true;
            Hud::showText(QStringLiteral("感谢您的评价"));
            if (AppServices *services = AppServices::shared())
                services->setSuccessOrderID(weakSelf->m_orderId);
            if (NavigationController *nav = weakSelf->navigationController())
                nav->popViewController(true);
        },
        [](BaseNetApi *) {});
}
