/*
 * Holds the client's single shared state: a lazily made instance that, on first use, hooks the
 * sign-in state and web-page context callbacks to itself, a mutex-guarded signed-in user, and the
 * five home categories. Construction builds the fixed categories first and then merges template
 * ids and items into them. Those come from the stored templates if any, else from a built-in
 * answer generated for the given moment, and both go through the same merge path. City questions
 * go through the chosen-city default and the area database.
 */
#include "model/GlobalData.h"

#include "core/AppKeys.h"
#include "core/DictionaryAdditional.h"
#include "core/QVH5Context.h"
#include "core/SignedInState.h"
#include "model/DBUtil.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

const QString GlobalData::kDefaultCityName = QStringLiteral("临沂市");
const QString GlobalData::TemplateSwitchDate = QStringLiteral("04-09-2016");

namespace {

// One fixed home category: its display name as a UTF-16 literal, its colour, and the Latin-1 stem
// from which its three image names are made.
struct Category
{
    const char16_t *name;
    QColor color;
    const char *image;
};

// Builds one template object {"id", "name", "list": [{"id", "name"}, ...]}, keeping the list
// entries in the given order.
QJsonObject templateOf(int id, const QString &name, const QList<QPair<int, QString>> &items)
{
    QJsonArray list;
    for (const auto &item : items)
        list.append(QJsonObject{{QStringLiteral("id"), item.first}, {QStringLiteral("name"), item.second}});
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("list"), list}};
}

} // namespace

GlobalData *GlobalData::sharedInstance()
{
    // A function-local static, so it is made once and its initialization is thread-safe; the hook
    // block below likewise runs only on the first call.
    static GlobalData instance;
    // The base screen sits below the records and reaches the signed-in user through this.
    static const bool hooked = [] {
        // The callbacks refer to the static instance directly, so they stay valid for the rest of
        // the run.
        SignedInState::setHandlers([] { return instance.isSignedIn(); }, [] { instance.setSelfInfo(std::nullopt); });
        QVH5Context web;
        web.sessionId = [] { const auto user = instance.selfInfo(); return user ? user->sessionId() : QString(); };
        web.inviterId = [] { const auto user = instance.selfInfo(); return user ? user->inviterID() : QString(); };
        web.setPopToAfterPayVC = [](ViewController *page) { instance.setPopToAfterPayVC(page); };
        QVH5Context::install(std::move(web));
        return true;
    }();
    Q_UNUSED(hooked);
    return &instance;
}

GlobalData::GlobalData(const QDateTime &now, QObject *parent)
    : QObject(parent)
{
    // Must come before merging, because mergeTemplates only fills categories it finds by name in
    // this list.
    buildDefaultTypeList();
    // Templates stored in the user defaults win over the built-in ones; either way mergeTemplates
    // receives them as JSON text.
    const QVariant stored = UserDefaults::standard().objectForKey(AppKeys::kTemplates);
    if (isNonEmptyValue(stored))
        mergeTemplates(stored.toString().toUtf8());
    else
        mergeTemplates(builtInTemplates(now));
}

GlobalData::~GlobalData() = default;

void GlobalData::buildDefaultTypeList()
{
    const Category categories[] = {
        {u"餐饮美食", QColor(255, 106, 39), "meishi"},
        {u"休闲娱乐", QColor(239, 49, 57), "xiuxian"},
        {u"丽人美妆", QColor(112, 176, 78), "liren"},
        {u"最新发现", QColor(24, 152, 237), "faxian"},
        {u"专属活动", QColor(215, 59, 219), "huodong"},
    };
    // Cleared first so a second call does not append the five categories again.
    m_defaultTypeList.clear();
    for (const Category &category : categories) {
        SearchTypeModel model;
        const QString image = QString::fromLatin1(category.image);
        model.setName(QString::fromUtf16(category.name));
        model.setNameColor(category.color);
        model.setBigImageName(image);
        // For example, the stem "meishi" gives "meishi_tab0" for the selected page-control image
        // and "meishi_tab1" for the unselected one.
        model.setPageCtrlSelectedImageName(image + QStringLiteral("_tab0"));
        model.setPageCtrlUnselectImageName(image + QStringLiteral("_tab1"));
        m_defaultTypeList.append(model);
    }
}

// The envelope's "success" is not looked at: any answer with a "data" object counts.
void GlobalData::mergeTemplates(const QByteArray &text)
{
    // Text that is not a JSON object yields an empty object here, so there is no "data", nothing
    // is merged, and the categories keep their built-in defaults.
    const QJsonObject answer = QJsonDocument::fromJson(text).object();
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (!data.isObject())
        return;
    const QJsonArray dataList = data.toObject().value(QStringLiteral("dataList")).toArray();
    for (const QJsonValue &value : dataList) {
        const SearchTypeModel templ = SearchTypeModel::initWithDic(value.toObject());
        // A template whose name matches no home category is skipped; if two templates share a
        // name, the later one wins.
        SearchTypeModel *category = getInfoWithName(templ.name(), m_defaultTypeList);
        if (!category)
            continue;
        category->setTypeId(templ.typeId());
        category->setList(templ.list());
        category->setScrollIndex(0);
    }
}

std::optional<UserInfoModel> GlobalData::selfInfo() const
{
    // Returns a copy taken under the lock, so callers on other threads never see a half-written
    // user.
    QMutexLocker lock(&m_selfInfoMutex);
    return m_selfInfo;
}

void GlobalData::setSelfInfo(const std::optional<UserInfoModel> &selfInfo)
{
    {
        QMutexLocker lock(&m_selfInfoMutex);
        m_selfInfo = selfInfo;
    }
    emit selfInfoChanged();
}

bool GlobalData::updateSelfInfo(const QJsonObject &dic)
{
    QMutexLocker lock(&m_selfInfoMutex);
    if (!m_selfInfo)
        return false;
    // A merge does not emit selfInfoChanged.
    m_selfInfo->setWithDict(dic);
    return true;
}

bool GlobalData::updateSelfInfoIf(const QJsonObject &dic, const std::function<bool(const UserInfoModel &user)> &isOwner)
{
    QMutexLocker lock(&m_selfInfoMutex);
    // The owner check and the merge happen under one lock, so a sign-out or change of user between
    // them cannot let an answer land on the wrong user.
    if (!m_selfInfo || !isOwner(*m_selfInfo))
        return false;
    m_selfInfo->setWithDict(dic);
    return true;
}

bool GlobalData::isSignedIn() const
{
    QMutexLocker lock(&m_selfInfoMutex);
    // A held user whose session id is empty counts as signed out.
    return m_selfInfo && isNonEmptyValue(m_selfInfo->sessionId());
}

QString GlobalData::signedInSessionId() const
{
    QMutexLocker lock(&m_selfInfoMutex);
    return m_selfInfo && isNonEmptyValue(m_selfInfo->sessionId()) ? m_selfInfo->sessionId() : QString();
}

QString GlobalData::signedInUserKey() const
{
    QMutexLocker lock(&m_selfInfoMutex);
    // The key is given only while a session exists, matching isSignedIn.
    return m_selfInfo && isNonEmptyValue(m_selfInfo->sessionId()) ? m_selfInfo->userKey() : QString();
}

ViewController *GlobalData::popToAfterPayVC() const
{
    // QPointer turns null when the page is destroyed, so this returns nullptr rather than a
    // dangling pointer.
    return m_popToAfterPayVC.data();
}

void GlobalData::setPopToAfterPayVC(ViewController *controller)
{
    m_popToAfterPayVC = controller;
}

SearchTypeModel *GlobalData::getInfoWithName(const QString &name, QList<SearchTypeModel> &list)
{
    // Iterates by reference, so the returned pointer addresses the element inside `list` and stays
    // usable only until that list is changed.
    for (SearchTypeModel &category : list) {
        if (category.name() == name)
            return &category;
    }
    return nullptr;
}

bool GlobalData::cityExist(const QString &cityName)
{
    return DBUtil::getCityWithName(cityName).has_value();
}

QString GlobalData::getCurrentCityName()
{
    const QVariant selected = UserDefaults::standard().objectForKey(AppKeys::kSelectCity);
    return isNonEmptyValue(selected) ? selected.toString() : kDefaultCityName;
}

QString GlobalData::getCurrentCityId()
{
    // A stored city name that the area database does not know falls back to the default city; if
    // even that is missing, the id is "".
    std::optional<AreaModel> city = DBUtil::getCityWithName(getCurrentCityName());
    if (!city)
        city = DBUtil::getCityWithName(kDefaultCityName);
    return city ? city->areaID() : QStringLiteral("");
}

QDateTime GlobalData::templateSwitchMoment()
{
    // The text is parsed as day-month-year, at midnight local time.
    return QDateTime::fromString(TemplateSwitchDate, QStringLiteral("dd-MM-yyyy"));
}

bool GlobalData::isPastTemplateSwitchDate(const QDateTime &now)
{
    // The comparison is strict: at exactly the switch moment the earlier items still apply.
    return now > templateSwitchMoment();
}

QByteArray GlobalData::builtInTemplates(const QDateTime &now)
{
    const bool later = isPastTemplateSwitchDate(now);
    QList<QPair<int, QString>> exclusive;
    if (later) {
        exclusive = {{1001, QStringLiteral("幸运抽奖")}, {1002, QStringLiteral("一元夺宝")},
                     {1003, QStringLiteral("网上商城")}, {1004, QStringLiteral("沙龙活动")}};
    } else {
        // The earlier variant keeps ids 1003 and 1004 but gives them empty names.
        exclusive = {{1001, QStringLiteral("幸运抽奖")}, {1002, QStringLiteral("代理商加盟")},
                     {1003, QStringLiteral("")}, {1004, QStringLiteral("")}};
    }
    // These category names match those built by buildDefaultTypeList, so each one merges; items
    // keep the listed order, not id order.
    const QJsonArray dataList{
        templateOf(1, QStringLiteral("餐饮美食"),
                   {{11, QStringLiteral("火锅")}, {12, QStringLiteral("自助餐")}, {13, QStringLiteral("小吃快餐")},
                    {18, QStringLiteral("烧烤烤肉")}, {16, QStringLiteral("聚餐宴请")}, {14, QStringLiteral("甜品饮品")},
                    {15, QStringLiteral("生日蛋糕")}}),
        templateOf(2, QStringLiteral("休闲娱乐"),
                   {{31, QStringLiteral("KTV")}, {32, QStringLiteral("足疗按摩")}, {21, QStringLiteral("桌游电玩")},
                    {24, QStringLiteral("洗浴汗蒸")}, {22, QStringLiteral("电影")}, {35, QStringLiteral("运动健身")},
                    {33, QStringLiteral("酒吧咖啡")}}),
        templateOf(3, QStringLiteral("丽人美妆"),
                   {{42, QStringLiteral("美发")}, {43, QStringLiteral("美甲")}, {44, QStringLiteral("美体")},
                    {41, QStringLiteral("舞蹈")}}),
        templateOf(4, QStringLiteral("最新发现"),
                   {{1000, QStringLiteral("旅游")}, {60, QStringLiteral("酒店")}, {50, QStringLiteral("生活服务")},
                    {70, QStringLiteral("特产")}}),
        templateOf(5, QStringLiteral("专属活动"), exclusive),
    };
    // Wrapped in the same envelope as a server answer, so the constructor can feed it through
    // mergeTemplates like stored templates; "success" and "message" are not read there.
    const QJsonObject answer{{QStringLiteral("success"), QStringLiteral("0")},
                             {QStringLiteral("message"), QStringLiteral("")},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("dataList"), dataList}}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}
