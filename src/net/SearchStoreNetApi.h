#pragma once

#include "net/BaseNetApi.h"

#include "model/SearchConditionModel.h"
#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of a store search: by keyword, or by category, area and sort order.
class SearchStoreNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A search with the given conditions.
    explicit SearchStoreNetApi(const SearchConditionModel &searchCondition, QObject *parent = nullptr);

    // "getSearchList" for a keyword search, else "getTypeSearchList".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // Keyword search: "keyword", "page", "area"; otherwise "area" (the district when chosen), "type", "sort", "page" and "coordinate"; never the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The stores of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<StoreInfoModel>> getSearchStores() const;
    // The total of the search ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;

    // The search conditions.
    const SearchConditionModel &searchCondition() const { return m_searchCondition; }

private:
    bool isKeywordSearch() const;

    SearchConditionModel m_searchCondition;
};
