#pragma once

#include "core/BaseViewController.h"

#include <QPointer>
#include <QString>

class FeedbackNetApi;
class FeedbackView;

// The feedback form "意见反馈", opened by the more page: sends the text and the optional contact
// and, once the server has taken them, thanks the user and goes back.
class FeedbackViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The form, titled "意见反馈".
    explicit FeedbackViewController(QObject *parent = nullptr);
    // Stops a feedback still on its way.
    ~FeedbackViewController() override;

    // Lays the form out under the navigation bar.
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
    QPointer<FeedbackNetApi> m_feedbackNetApi;
};
