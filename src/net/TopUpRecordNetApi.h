#pragma once

#include "net/BaseNetApi.h"

#include "model/TopUpRecordModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the fund records (type "0") or rebate records (type "1").
class TopUpRecordNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for page: the page number as decimal text, from "1"; type: the record kind ("0" fund records, "1" rebates).
    TopUpRecordNetApi(const QString &page, const QString &type, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The records of the page, each of the kind asked for; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<TopUpRecordModel>> getTopUpRecords() const;
    // The total of the paged list ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;

    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }
    // The record kind ("0" fund records, "1" rebates).
    const QString &type() const { return m_type; }

private:
    QString m_page;
    QString m_type;
};
