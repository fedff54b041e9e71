#pragma once

#include "net/BaseNetApi.h"

#include "model/GradeInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of a store's ratings with a given star class.
class StoreGradeNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for storeId: the store id; page: the page number as decimal text, from "1"; star: the star class ("3", "2" or "1").
    StoreGradeNetApi(const QString &storeId, const QString &page, const QString &star, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, never with the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The ratings of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<GradeInfoModel>> getGradeList() const;
    // The total of one star tab: "three" for tab 0, "two" for 1, "One" for 2; 0 for any other tab.
    [[nodiscard]] qint64 getTotleCountWithSelectedIndex(qint64 index) const;

    // The store id.
    const QString &storeId() const { return m_storeId; }
    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }
    // The star class ("3", "2" or "1").
    const QString &star() const { return m_star; }

private:
    QString m_storeId;
    QString m_page;
    QString m_star;
};
