#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QString>

#include <optional>

// Unbinds the user's bank card.
class UnbindBankNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit UnbindBankNetApi(QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id whenever a user is signed in.
    [[nodiscard]] QVariantMap requestArgument() const override;
};
