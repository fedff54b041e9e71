/*
 * Shows the feedback form and sends what it submits. viewDidLoad puts a FeedbackView under the
 * status bar and a 44-point bar, and its submitted signal either asks a signed-out user to sign in
 * or hands the text and contact to feedBackNet. feedBackNet starts a request only when none is
 * running. A correct answer thanks the user and pops the screen if it is still on top.
 */
#include "usercentre/FeedbackViewController.h"

#include "usercentre/FeedbackView.h"

#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

FeedbackViewController::FeedbackViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("意见反馈"));
}

void FeedbackViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("意见反馈"));
    // The height leaves room for the status bar and a 44-point navigation bar. For example, 667 −
    // 20 − 44 = 603 points.
    m_feedbackView = new FeedbackView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    connect(m_feedbackView, &FeedbackView::submitted, this, [this](const QString &content, const QString &contact) {
        // A signed-out submission is dropped, not kept: after signing in, the user has to submit
        // again.
        if (!isSignedIn()) {
            presentLoginCtrl();
            return;
        }
        feedBackNet(content, contact);
    });
}

void FeedbackViewController::feedBackNet(const QString &content, const QString &contact)
{
    // A second tap while the first is on its way would send the same feedback twice.
    m_feedbackNetApi.startIfIdle(
        this, [&] { return new FeedbackNetApi(content, contact); }, BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
        [this](FeedbackNetApi *request) {
            // A wrong answer leaves the form open, so the user can send again.
            if (!request->isCorrectResult())
                return;
            Hud::showText(QStringLiteral("感谢您的反馈"));
            // Pops only while this screen is on top, so it never removes a screen the user has
            // moved on to.
            if (NavigationController *nav = navigationController(); nav && nav->topViewController() == this)
                nav->popViewController(true);
        });
}

FeedbackView *FeedbackViewController::feedbackView() const
{
    return m_feedbackView;
}

FeedbackNetApi *FeedbackViewController::feedbackNetApi() const
{
    return m_feedbackNetApi.get();
}
