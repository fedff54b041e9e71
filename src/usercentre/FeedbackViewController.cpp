#include "usercentre/FeedbackViewController.h"

#include "usercentre/FeedbackView.h"

#include "net/FeedbackNetApi.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

FeedbackViewController::FeedbackViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("意见反馈"));
}

FeedbackViewController::~FeedbackViewController()
{
    if (m_feedbackNetApi)
        m_feedbackNetApi->stop();
}

void FeedbackViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("意见反馈"));
    m_feedbackView = new FeedbackView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
}

void FeedbackViewController::feedBackNet(const QString &content, const QString &contact)
{
    // A second tap while the first is on its way would send the same feedback twice.
    if (m_feedbackNetApi && !m_feedbackNetApi->requestOperation().isFinished())
        return;
    if (m_feedbackNetApi)
        m_feedbackNetApi->discard();
    auto *api = new FeedbackNetApi(content, contact, this);
    m_feedbackNetApi = api;
    api->setNetLoadingDelegate(this);
    api->setSessionDelegate(this);
    QPointer<FeedbackViewController> self(this);
    api->startWithCompletionBlockWithSuccess(
        [self](BaseNetApi *request) {
            if (!self || !request->isCorrectResult())
                return;
            Hud::showText(QStringLiteral("感谢您的反馈"));
            if (NavigationController *nav = self->navigationController(); nav && nav->topViewController() == self.data())
                nav->popViewController(true);
        },
        [](BaseNetApi *) {});
}

FeedbackView *FeedbackViewController::feedbackView() const
{
    return m_feedbackView;
}

FeedbackNetApi *FeedbackViewController::feedbackNetApi() const
{
    return m_feedbackNetApi;
}
