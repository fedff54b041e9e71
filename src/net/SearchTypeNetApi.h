#pragma once

#include "net/BaseNetApi.h"

#include "model/SearchTypeModel.h"

#include <QList>
#include <QString>

#include <optional>

// The category tree (a silent home request). The home page stores a correct answer's text in
// user default "SearchTypes"; the filters read the tree back from there, or from the built-in
// tree before any answer was stored.
class SearchTypeNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit SearchTypeNetApi(QObject *parent = nullptr);

    // "getCategoryList".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // No arguments, never the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The tree from the stored answer when one is stored (whatever it yields), else the built-in tree.
    [[nodiscard]] static std::optional<QList<SearchTypeModel>> getSearchTypes();
    // The category list of an answer text; nothing when its "data" is not an object.
    [[nodiscard]] static std::optional<QList<SearchTypeModel>> getSearchTypeWithJsonStr(const QString &text);
    // The built-in answer text: nine groups, each led by an entry "全部" with the group's id.
    [[nodiscard]] static QString builtInAnswer();
};
