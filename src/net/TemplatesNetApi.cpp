/*
 * Loads the home category templates with a silent GET to "getCategorTemplates1".
 * getTemplatesFromResopnse stores the answer text in user defaults and parses it; resetTemplates
 * merges the parsed templates into GlobalData's default type list by name.
 */
#include "net/TemplatesNetApi.h"

#include "core/AppKeys.h"
#include "net/ResponseReader.h"

#include "model/GlobalData.h"
#include "platform/UserDefaults.h"

TemplatesNetApi::TemplatesNetApi(QObject *parent)
    : BaseNetApi(parent)
{
    setNeedShowError(false);
}

QString TemplatesNetApi::requestUrl() const
{
    return QStringLiteral("getCategorTemplates1");
}

int TemplatesNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap TemplatesNetApi::requestArgument() const
{
    return QVariantMap();
}

std::optional<QList<SearchTypeModel>> TemplatesNetApi::getTemplatesFromResopnse() const
{
    // Checked first, so a text without an object "data" never replaces the text stored before.
    if (!ResponseReader::dataObject(responseString()))
        return std::nullopt;
    // The global state reads the stored templates back at its next start.
    UserDefaults::standard().setObject(responseString(), AppKeys::kTemplates);
    UserDefaults::standard().synchronize();
    return ResponseReader::readList<SearchTypeModel>(responseString());
}

void TemplatesNetApi::resetTemplates() const
{
    const std::optional<QList<SearchTypeModel>> templates = getTemplatesFromResopnse();
    if (!templates)
        return;
    // A reference, so the edits below change the shared list in place; templates with no category
    // of that name are skipped and add nothing.
    QList<SearchTypeModel> &entries = GlobalData::sharedInstance()->defaultTypeList();
    for (const SearchTypeModel &item : *templates) {
        SearchTypeModel *entry = getInfoWithName(item.name(), entries);
        if (!entry)
            continue;
        entry->setTypeId(item.typeId());
        entry->setList(item.list());
        entry->setScrollIndex(0);
    }
}

// Returns a pointer into the list, which stays valid only while the list is not resized.
SearchTypeModel *TemplatesNetApi::getInfoWithName(const QString &name, QList<SearchTypeModel> &list)
{
    for (SearchTypeModel &entry : list) {
        if (entry.name() == name)
            return &entry;
    }
    return nullptr;
}
