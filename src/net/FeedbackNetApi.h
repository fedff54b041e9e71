#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Sends the user's feedback.
class FeedbackNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for content: the feedback text; contact: how to reach the user.
    FeedbackNetApi(const QString &content, const QString &contact, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The feedback text.
    const QString &content() const { return m_content; }
    // How to reach the user.
    const QString &contact() const { return m_contact; }

private:
    QString m_content;
    QString m_contact;
};
