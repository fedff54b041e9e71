#pragma once

#include "net/BaseNetApi.h"

#include "model/GradeInfoModel.h"

#include <QList>
#include <QString>

#include <optional>

// One page of the user's own ratings.
class MyGradeNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // A request for page: the page number as decimal text, from "1".
    explicit MyGradeNetApi(const QString &page, QObject *parent = nullptr);

    // The path of this request.
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // The arguments, with the session id only when a session-expiry delegate is set.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The ratings of the page; nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<GradeInfoModel>> getGradeList() const;
    // The total of the paged list ("count"); 0 when the answer has none.
    [[nodiscard]] qint64 getTotleCount() const;

    // The page number as decimal text, from "1".
    const QString &page() const { return m_page; }

private:
    QString m_page;
};
