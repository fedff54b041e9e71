#pragma once

#include "net/BaseNetApi.h"

#include "model/StoreInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// The stores of one category around the user, for the nearby map.
class MapListNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for the stores of category `typeID`.
    explicit MapListNetApi(const QString &typeID, QObject *parent = nullptr);

    // "getMapList".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // "coordinate" (only with a known position), "type" and the current city's "area"; never the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The stores with a usable position, in the order received; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<StoreInfoModel>> getMapList() const;
    // The total of the list ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;
    // Whether a store has a position inside China's bounds (read in single precision, as the server's values were meant).
    [[nodiscard]] static bool isValidInfo(const StoreInfoModel &store);

    // The category id.
    const QString &typeID() const { return m_typeID; }

private:
    QString m_typeID;
};
