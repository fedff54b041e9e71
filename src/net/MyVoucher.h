#pragma once

#include "net/BaseNetApi.h"

#include "model/VoucherInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the user's vouchers.
class MyVoucher : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for page: the page number as decimal text, from "1".
    explicit MyVoucher(const QString &page, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The vouchers of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<VoucherInfoModel>> getVoucherList() const;

    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }

private:
    QString m_page;
};
