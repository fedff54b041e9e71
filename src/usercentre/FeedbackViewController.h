#pragma once

#include "core/BaseViewController.h"
#include "net/FeedbackNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class FeedbackView;

// The feedback form "意见反馈", opened by the more page: sends the text and the optional contact
// and, once the server has taken them, thanks the user and goes back.
class FeedbackViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The form, titled "意见反馈".
    explicit FeedbackViewController(QObject *parent = nullptr);

    // Lays the form out under the navigation bar; a submitted form is sent, or asks a signed-out
    // user to sign in first.
    void viewDidLoad() override;

    // Sends "postFeedback" with the spinner and the session rule; a correct answer shows
    // "感谢您的反馈" and pops the form. A second call while one is on its way is ignored.
    void feedBackNet(const QString &content, const QString &contact);

    // The form.
    FeedbackView *feedbackView() const;
    // The feedback last sent, while it exists.
    FeedbackNetApi *feedbackNetApi() const;

private:
    QPointer<FeedbackView> m_feedbackView;
    ScreenRequest<FeedbackNetApi> m_feedbackNetApi;
};
