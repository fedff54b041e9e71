/*
 * Parses any bytes as JSON and hands objects to buildAll, which builds every model record and
 * checks that each id-carrying getter returns what strForKey reads for the same key. The objects
 * tried are the root, its "data", each element of "data"."dataList" and each element of a
 * top-level array. Any abort from FUZZ_ASSERT, or a crash inside a constructor, is a found input.
 */
#include "core/DictionaryAdditional.h"
#include "model/ActivityModel.h"
#include "model/BankModel.h"
#include "model/DealPackage.h"
#include "model/DealPackageItem.h"
#include "model/GradeInfoModel.h"
#include "model/NewsInfoModel.h"
#include "model/OrderInfoModel.h"
#include "model/ResourceModel.h"
#include "model/SearchSubTypeModel.h"
#include "model/SearchTypeModel.h"
#include "model/StoreInfoModel.h"
#include "model/TopUpRecordModel.h"
#include "model/UserInfoModel.h"
#include "model/VoucherInfoModel.h"
#include "model/WheelModel.h"

#include "FuzzAssert.h"
#include "FuzzSetup.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

// Builds every record from one server object and checks the fields that carry an id.
void buildAll(const QJsonObject &o)
{
    // Each check compares a getter against strForKey on the same key, so a model that trims,
    // reformats or drops an id breaks the property.
    const StoreInfoModel store = StoreInfoModel::initWithDic(o);
    FUZZ_ASSERT(store.storeId() == strForKey(o, QStringLiteral("storeId")));
    const ActivityModel activity = ActivityModel::initWithDic(o);
    FUZZ_ASSERT(activity.commodityID() == strForKey(o, QStringLiteral("commodityId")));
    const OrderInfoModel order = OrderInfoModel::initWithDic(o);
    FUZZ_ASSERT(order.orderId() == strForKey(o, QStringLiteral("orderId")));
    UserInfoModel user = UserInfoModel::initWithDic(o);
    FUZZ_ASSERT(user.sessionId() == strForKey(o, QStringLiteral("sessionId")));
    FUZZ_ASSERT(user.userName() == strForKey(o, QStringLiteral("userName")));
    (void)BankModel::initWithDic(o);
    (void)DealPackage::initWithDic(o);
    (void)DealPackageItem::initWithDic(o);
    (void)GradeInfoModel::initWithDic(o);
    (void)NewsInfoModel::initWithDic(o);
    (void)ResourceModel::initWithDic(o);
    (void)SearchSubTypeModel::initWithDic(o);
    (void)SearchTypeModel::initWithDic(o);
    (void)TopUpRecordModel::initWithDic(o);
    (void)VoucherInfoModel::initWithDic(o);
    (void)WheelModel::initWithDic(o);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Some records measure text.
    makeApplication<QGuiApplication>(argc, argv);
    return 0;
}

// Any answer text: every record is built from the object, from its "data" and from each
// element of a list under "data"; building never fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Text that is not valid JSON gives a null document whose object() is empty, so buildAll still
    // runs once on an empty object.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonObject root = doc.object();
    buildAll(root);
    const QJsonValue payload = root.value(QStringLiteral("data"));
    // A missing or non-object "data" becomes an empty object here, and its "dataList" then reads
    // as an empty array.
    buildAll(payload.toObject());
    const QJsonValue list = payload.toObject().value(QStringLiteral("dataList"));
    for (const QJsonValue &item : list.toArray())
        buildAll(item.toObject());
    // doc.array() is empty unless the root is an array; its non-object elements reach buildAll as
    // empty objects.
    for (const QJsonValue &item : doc.array())
        buildAll(item.toObject());
    return 0;
}
