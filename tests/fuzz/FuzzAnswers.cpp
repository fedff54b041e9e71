#include "core/DictionaryAdditional.h"
#include "net/ActivityDetailNetApi.h"
#include "net/LoginNetApi.h"
#include "net/MapListNetApi.h"
#include "net/MyBankNetApi.h"
#include "net/MyBookmarkNetApi.h"
#include "net/MyContactsNetApi.h"
#include "net/MyGradeNetApi.h"
#include "net/MyNewsNetApi.h"
#include "net/MyVoucher.h"
#include "net/OrderDetailNetApi.h"
#include "net/PopularStoreNetApi.h"
#include "net/PreparePayNetApi.h"
#include "net/RecommendStoreNetApi.h"
#include "net/ResourcesNetApi.h"
#include "net/ResponseReader.h"
#include "net/SearchStoreNetApi.h"
#include "net/StoreGradeNetApi.h"
#include "net/TopUpRecordNetApi.h"
#include "net/UploadFaceNetApi.h"
#include "net/WheelNetApi.h"
#include "net/WheelResultNetApi.h"

#include "FuzzAssert.h"
#include "FuzzSetup.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <optional>

namespace {

// What every reader may assume of an answer text, worked out here without the readers.
struct Expected
{
    bool hasData = false;
    qsizetype listSize = 0;
};

Expected expectedOf(const QString &text)
{
    Expected expected;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QJsonValue data = doc.object().value(QStringLiteral("data"));
    expected.hasData = doc.isObject() && data.isObject();
    if (expected.hasData)
        expected.listSize = data.toObject().value(QStringLiteral("dataList")).toArray().size();
    return expected;
}

// A list reader: nothing exactly when "data" is not an object, else one record per element.
template<typename List>
void checkList(const std::optional<List> &list, const Expected &expected)
{
    FUZZ_ASSERT(list.has_value() == expected.hasData);
    if (list)
        FUZZ_ASSERT(list->size() == expected.listSize);
}

// A record reader: nothing exactly when "data" is not an object.
template<typename Record>
void checkRecord(const std::optional<Record> &record, const Expected &expected)
{
    FUZZ_ASSERT(record.has_value() == expected.hasData);
}

template<typename Request>
Request &answered(Request &request, const QString &text)
{
    request.setResponseString(text);
    return request;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    useTemporaryHome();
    // Some records measure text.
    makeApplication<QGuiApplication>(argc, argv);
    return 0;
}

// Any answer text handed to every request class's own readers: none fails, a list has one
// record per element of "data"."dataList" and a record comes exactly when "data" is an object.
// The templates' reader is left out: it stores the whole answer in the user defaults at every
// call, which makes each input twenty times slower, and reads its list as the others do.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Expected expected = expectedOf(text);
    const QString one = QStringLiteral("1");

    ActivityDetailNetApi activity(one);
    checkRecord(answered(activity, text).getActivityDetail(), expected);
    OrderDetailNetApi order(QStringLiteral("O1"));
    const std::optional<OrderInfoModel> detail = answered(order, text).getOrderDetail();
    checkRecord(detail, expected);
    if (detail)
        FUZZ_ASSERT(detail->orderId() == QLatin1String("O1"));
    WheelNetApi wheel;
    checkRecord(answered(wheel, text).getWheel(), expected);
    WheelResultNetApi wheelResult(one);
    checkRecord(answered(wheelResult, text).getWheel(), expected);
    PreparePayNetApi prepare(one, one, one, false);
    checkRecord(answered(prepare, text).getOrderInfo(), expected);
    const std::optional<QString> prepayId = prepare.getPrepayId();
    FUZZ_ASSERT(!prepayId || (expected.hasData && !prepayId->isEmpty()));
    MyBankNetApi bank;
    const std::optional<BankModel> card = answered(bank, text).getBank();
    FUZZ_ASSERT(!card || (expected.hasData && isNonEmptyValue(card->cardId())));
    LoginNetApi login(QStringLiteral("13800138000"), QStringLiteral("secret"));
    const std::optional<UserInfoModel> user = answered(login, text).getUserInfo();
    checkRecord(user, expected);
    UploadFaceNetApi upload{QImage()};
    FUZZ_ASSERT(!answered(upload, text).getImageURL() || expected.hasData);

    MapListNetApi map(one);
    const std::optional<QList<StoreInfoModel>> mapped = answered(map, text).getMapList();
    FUZZ_ASSERT(mapped.has_value() == expected.hasData);
    // Stores the map cannot place are left out, never added.
    if (mapped)
        FUZZ_ASSERT(mapped->size() <= expected.listSize);
    MyBookmarkNetApi bookmarks(one, 0);
    checkList(answered(bookmarks, text).getBookmarkStoreList(), expected);
    checkList(bookmarks.getBookmarkActivityList(), expected);
    MyContactsNetApi contacts(one, QString());
    checkList(answered(contacts, text).getMyContacts(), expected);
    FUZZ_ASSERT(contacts.getFirstLevelCount().has_value() == expected.hasData);
    FUZZ_ASSERT(contacts.getSecondLevelCount().has_value() == expected.hasData);
    MyGradeNetApi grades(one);
    checkList(answered(grades, text).getGradeList(), expected);
    MyNewsNetApi news(one);
    checkList(answered(news, text).getNewsList(), expected);
    MyVoucher vouchers(one);
    checkList(answered(vouchers, text).getVoucherList(), expected);
    PopularStoreNetApi popular(one, one);
    checkList(answered(popular, text).getPopularStores(), expected);
    RecommendStoreNetApi recommended(one);
    checkList(answered(recommended, text).getRecommendStores(), expected);
    ResourcesNetApi resources;
    checkList(answered(resources, text).getResources(), expected);
    SearchStoreNetApi search(SearchConditionModel{});
    checkList(answered(search, text).getSearchStores(), expected);
    StoreGradeNetApi storeGrades(one, one, QStringLiteral("3"));
    checkList(answered(storeGrades, text).getGradeList(), expected);
    TopUpRecordNetApi records(one, QStringLiteral("2"));
    const std::optional<QList<TopUpRecordModel>> topUps = answered(records, text).getTopUpRecords();
    checkList(topUps, expected);
    if (topUps) {
        // The kind asked for, whatever the server says.
        for (const TopUpRecordModel &record : *topUps)
            FUZZ_ASSERT(record.type() == QLatin1String("2"));
    }

    // Every count reads 0 when "data" is not an object.
    const qint64 counts[] = {map.getTotleCount(), bookmarks.getTotleCount(), grades.getTotleCount(),
                             news.getTotleCount(), popular.getTotleCount(), search.getTotleCount(),
                             records.getTotleCount(), storeGrades.getTotleCountWithSelectedIndex(0),
                             storeGrades.getTotleCountWithSelectedIndex(1), storeGrades.getTotleCountWithSelectedIndex(2)};
    for (const qint64 count : counts)
        FUZZ_ASSERT(expected.hasData || count == 0);
    FUZZ_ASSERT(storeGrades.getTotleCountWithSelectedIndex(3) == 0);
    return 0;
}
