#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Signs the user out on the server; it carries the session id of the user signed in when it starts.
class LogoutNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit LogoutNetApi(QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id whenever a user is signed in.
    [[nodiscard]] QVariantMap requestArgument() const override;
};
