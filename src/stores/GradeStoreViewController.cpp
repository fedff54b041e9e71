/*
 * Builds the form in viewDidLoad and connects its submitted signal to gradeNet. gradeNet sends the
 * comment, the star count and the order id through m_gradeStoreNetApi. startIfIdle keeps a second
 * tap from starting another request while one is pending. m_rated is set only on a correct answer
 * and stops any later send.
 */
#include "stores/GradeStoreViewController.h"

#include "core/AppServices.h"
#include "core/DictionaryAdditional.h"
#include "model/GradeInfoModel.h"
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
    // An empty or missing store name falls back to the default title.
    setTitle(isNonEmptyValue(storeName) ? storeName : QStringLiteral("发送评论"));
}

void GradeStoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The height leaves room for the status bar and a 44-point navigation bar.
    m_gradeStoreView = new GradeStoreView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    connect(m_gradeStoreView, &GradeStoreView::submitted, this, &GradeStoreViewController::gradeNet);
}

GradeStoreView *GradeStoreViewController::gradeStoreView() const
{
    return m_gradeStoreView;
}

void GradeStoreViewController::gradeNet()
{
    // m_gradeStoreView is a QPointer, so it is null before viewDidLoad or once the form is gone.
    if (m_rated || !m_gradeStoreView)
        return;
    // A rating on its way may already be stored: stopping and sending it again could rate the
    // order twice or report a stored rating as refused. The first one is awaited instead.
    m_gradeStoreNetApi.startIfIdle(
        this,
        [this] {
            GradeInfoModel gradeInfo;
            gradeInfo.setContent(m_gradeStoreView->feedbackTV()->text());
            // The star count is sent as a decimal string: three stars give "3".
            gradeInfo.setStar(QString::number(m_gradeStoreView->star()));
            gradeInfo.setOrderId(m_orderId);
            return new GradeStoreNetApi(gradeInfo);
        },
        BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
        [this](GradeStoreNetApi *request) {
            // Any answer that is not a correct result leaves m_rated false and the form untouched,
            // so the user can submit again.
            if (!request->isCorrectResult())
                return;
            m_rated = true;
            Hud::showText(QStringLiteral("感谢您的评价"));
            if (AppServices *services = AppServices::shared())
                services->setSuccessOrderID(m_orderId);
            if (NavigationController *nav = navigationController())
                nav->popViewController(true);
        });
}
