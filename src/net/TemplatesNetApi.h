#pragma once

#include "net/BaseNetApi.h"

#include "model/SearchTypeModel.h"

#include <QList>
#include <QString>

#include <optional>

// The home category templates (a silent home request): the ids and items of the five home
// categories, merged into the global state's list.
class TemplatesNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // The request; it takes no values.
    explicit TemplatesNetApi(QObject *parent = nullptr);

    // "getCategorTemplates1".
    [[nodiscard]] QString requestUrl() const override;
    // GET.
    [[nodiscard]] int requestMethod() const override;
    // No arguments, never the session id.
    [[nodiscard]] QVariantMap requestArgument() const override;

    // The templates; when "data" is an object the whole answer text is first stored in user
    // default "templates" (whatever "success" says). Nothing when "data" is not an object.
    [[nodiscard]] std::optional<QList<SearchTypeModel>> getTemplatesFromResopnse() const;
    // Copies each template's id and items into the home category of the same name (and sets its page to 0).
    void resetTemplates() const;
    // The first category of the list with exactly that name, or nullptr.
    [[nodiscard]] static SearchTypeModel *getInfoWithName(const QString &name, QList<SearchTypeModel> &list);
};
