/*
 * Describes the feedback POST, in which the text, the contact and a fixed type go out as form
 * fields.
 */
#include "net/FeedbackNetApi.h"

#include "core/DictionaryAdditional.h"

FeedbackNetApi::FeedbackNetApi(const QString &content, const QString &contact, QObject *parent)
    : BaseNetApi(parent)
    , m_content(content)
    , m_contact(contact)
{
}

QString FeedbackNetApi::requestUrl() const
{
    return QStringLiteral("postFeedback");
}

int FeedbackNetApi::requestMethod() const
{
    return RequestMethodPost;
}

QVariantMap FeedbackNetApi::requestArgument() const
{
    // The text is sent under the key "concent", and "type" is always "0"; the session id comes
    // only with a session-expiry delegate.
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_content, QStringLiteral("concent"));
    setCustomString(arguments, m_contact, QStringLiteral("contact"));
    setCustomString(arguments, QStringLiteral("0"), QStringLiteral("type"));
    return arguments;
}
