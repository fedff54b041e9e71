/*
 * Supplies the category tree. The request itself is a silent GET to "getCategoryList" with no
 * arguments, while the static readers turn answer text into SearchTypeModel lists through
 * ResponseReader::readList. getSearchTypes prefers the text kept in user defaults under
 * AppKeys::kSearchTypes and falls back to the built-in answer, so a tree is at hand before any
 * request has come back.
 */
#include "net/SearchTypeNetApi.h"

#include "core/AppKeys.h"
#include "net/ResponseReader.h"

#include "core/DictionaryAdditional.h"
#include "platform/UserDefaults.h"

namespace {

// Used until the server's tree was stored once; ids are JSON numbers, as the server sends them.
const char kBuiltInCategories[] =
    "{\"success\":\"0\",\"message\":\"\",\"data\":{\"dataList\":["
    "{\"id\":0,\"name\":\"全部分类\",\"list\":[]}"
    ","
    "{\"id\":10,\"name\":\"美食\",\"list\":[{\"id\":10,\"name\":\"全部\"},{\"id\":11,\"name\":\"火锅\"},{\"id\":12,\"name\":\"自助餐\"},{\"id\":13,\"name\":\"小吃快餐\"},{\"id\":14,\"name\":\"甜品饮品\"},{\"id\":15,\"name\":\"生日蛋糕\"},{\"id\":16,\"name\":\"聚餐宴请\"},{\"id\":18,\"name\":\"烧烤烤肉\"},{\"id\":17,\"name\":\"其他\"}]}"
    ","
    "{\"id\":20,\"name\":\"健康\",\"list\":[{\"id\":20,\"name\":\"全部\"},{\"id\":21,\"name\":\"足疗按摩\"},{\"id\":22,\"name\":\"运动健身\"},{\"id\":24,\"name\":\"洗浴汗蒸\"},{\"id\":23,\"name\":\"其他\"}]}"
    ","
    "{\"id\":30,\"name\":\"休闲娱乐\",\"list\":[{\"id\":30,\"name\":\"全部\"},{\"id\":31,\"name\":\"电影\"},{\"id\":32,\"name\":\"KTV\"},{\"id\":33,\"name\":\"酒吧咖啡\"},{\"id\":35,\"name\":\"桌游电玩\"},{\"id\":34,\"name\":\"其他\"}]}"
    ","
    "{\"id\":40,\"name\":\"丽人\",\"list\":[{\"id\":40,\"name\":\"全部\"},{\"id\":41,\"name\":\"舞蹈\"},{\"id\":42,\"name\":\"美发\"},{\"id\":43,\"name\":\"美甲\"},{\"id\":44,\"name\":\"美容美体\"},{\"id\":45,\"name\":\"其他\"}]}"
    ","
    "{\"id\":50,\"name\":\"生活服务\",\"list\":[{\"id\":50,\"name\":\"全部\"},{\"id\":51,\"name\":\"鲜花\"},{\"id\":52,\"name\":\"汽车服务\"},{\"id\":53,\"name\":\"培训课程\"},{\"id\":54,\"name\":\"母婴亲子\"},{\"id\":55,\"name\":\"摄影写真\"},{\"id\":56,\"name\":\"其他\"}]}"
    ","
    "{\"id\":60,\"name\":\"酒店\",\"list\":[{\"id\":60,\"name\":\"全部\"},{\"id\":61,\"name\":\"其他\"}]}"
    ","
    "{\"id\":70,\"name\":\"特产\",\"list\":[{\"id\":70,\"name\":\"全部\"},{\"id\":71,\"name\":\"其他\"}]}"
    ","
    "{\"id\":80,\"name\":\"其他\",\"list\":[{\"id\":80,\"name\":\"全部\"},{\"id\":81,\"name\":\"其他\"}]}"
    "]}}";

} // namespace

SearchTypeNetApi::SearchTypeNetApi(QObject *parent)
    : BaseNetApi(parent)
{
    setNeedShowError(false);
}

QString SearchTypeNetApi::requestUrl() const
{
    return QStringLiteral("getCategoryList");
}

int SearchTypeNetApi::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap SearchTypeNetApi::requestArgument() const
{
    return QVariantMap();
}

std::optional<QList<SearchTypeModel>> SearchTypeNetApi::getSearchTypes()
{
    const QString stored = UserDefaults::standard().stringForKey(AppKeys::kSearchTypes);
    // A stored text that is non-empty but does not parse gives nothing here; the built-in tree is
    // used only when nothing is stored.
    if (isNonEmptyValue(stored))
        return getSearchTypeWithJsonStr(stored);
    return getSearchTypeWithJsonStr(builtInAnswer());
}

// Takes any answer text, stored or built in; "success" is not checked.
std::optional<QList<SearchTypeModel>> SearchTypeNetApi::getSearchTypeWithJsonStr(const QString &text)
{
    return ResponseReader::readList<SearchTypeModel>(text);
}

QString SearchTypeNetApi::builtInAnswer()
{
    // The built-in text has the same shape as a server answer ("data"."dataList", each group with
    // "id", "name" and "list"), so it goes through the same reader as a stored one.
    return QString::fromUtf8(kBuiltInCategories);
}
