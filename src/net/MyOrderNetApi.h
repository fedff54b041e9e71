#pragma once

#include "net/BaseNetApi.h"

#include "model/OrderInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the user's orders of one list type.
class MyOrderNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for page: the page number as decimal text, from "1"; type: the order list type (0 all, 1 to use, 2 to comment, 3 done).
    MyOrderNetApi(const QString &page, qint64 type, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The orders of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<OrderInfoModel>> getOrderList() const;
    // The total of the paged list ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;

    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }
    // The order list type (0 all, 1 to use, 2 to comment, 3 done).
    qint64 type() const { return m_type; }

private:
    QString m_page;
    qint64 m_type = 0;
};
