// What every request class puts on the wire: method, path and the exact argument set, for a
// signed-in or signed-out user, with or without a session-expiry delegate.
#include "net/ActivityDetailNetApi.h"
#include "net/AreaNetApi.h"
#include "net/BindBankNetApi.h"
#include "net/BookmarkActivityNetApi.h"
#include "net/BookmarkStoreNetApi.h"
#include "net/ChangePasswordNetApi.h"
#include "net/ChangeSelfNetApi.h"
#include "net/FeedbackNetApi.h"
#include "net/FindPwdNetApi.h"
#include "net/GradeStoreNetApi.h"
#include "net/LoginNetApi.h"
#include "net/LogoutNetApi.h"
#include "net/MapListNetApi.h"
#include "net/MobileCheckNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "net/MyBankNetApi.h"
#include "net/MyBookmarkNetApi.h"
#include "net/MyContactsNetApi.h"
#include "net/MyGradeNetApi.h"
#include "net/MyNewsNetApi.h"
#include "net/MyOrderNetApi.h"
#include "net/MyVoucher.h"
#include "net/NewsReadNetApi.h"
#include "net/OrderDetailNetApi.h"
#include "net/PopularStoreNetApi.h"
#include "net/PreparePayNetApi.h"
#include "net/RecommendStoreNetApi.h"
#include "net/RefundNetApi.h"
#include "net/RegisterNetApi.h"
#include "net/ResourcesNetApi.h"
#include "net/SearchStoreNetApi.h"
#include "net/SearchTypeNetApi.h"
#include "net/StoreDetailNetApi.h"
#include "net/StoreGradeNetApi.h"
#include "net/TemplatesNetApi.h"
#include "net/TopUpRecordNetApi.h"
#include "net/UnbindBankNetApi.h"
#include "net/UploadFaceNetApi.h"
#include "net/UserInfoNetApi.h"
#include "net/WheelNetApi.h"
#include "net/WheelResultNetApi.h"
#include "net/WithDrawNetApi.h"

#include "core/NoNetWorkingDelegate.h"
#include "core/SessionExpireDelegate.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "platform/Hud.h"
#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The stored user's session id; withSession adds it to a row to state that the request must carry
// the signed-in session.
const QString kSession = QStringLiteral("SID-42");
// Stands for the current city's area id, which comes from the area database.
const QString kCurrentCity = QStringLiteral("<current city>");

// Its body does nothing: only whether it is set matters, because for some classes it changes the
// arguments. UserInfo sends sessionId only with a delegate, while StoreDetailSignedIn sends it
// without one.
class SessionScreen : public QObject, public SessionExpireDelegate
{
public:
    void sessionIsExpire(QObject *) override {}
};

using Args = QMap<QString, QString>;
using Factory = std::function<BaseNetApi *()>;

// One expected request: make builds it, signedIn and delegate set the conditions, and method,
// endpoint and arguments must match exactly, with no extra keys.
struct WireCase
{
    const char *name;
    Factory make;
    bool signedIn;
    bool delegate;
    const char *method;
    QString endpoint;
    Args arguments;
};

// Lets gtest print a failing row by its name instead of the raw bytes of the struct.
void PrintTo(const WireCase &row, std::ostream *os)
{
    *os << row.name;
}

// Takes the map by value so rows can pass a brace list and get back a copy with sessionId added.
Args withSession(Args arguments)
{
    arguments.insert(QStringLiteral("sessionId"), kSession);
    return arguments;
}

QString q(const char *text)
{
    // Turns a UTF-8 literal into a QString, so the Chinese values in the rows compare correctly
    // with what the server decoded.
    return QString::fromUtf8(text);
}

GradeInfoModel grade(const QString &orderId, const QString &star, const QString &content)
{
    GradeInfoModel model;
    model.setOrderId(orderId);
    model.setStar(star);
    model.setContent(content);
    return model;
}

BankModel bank()
{
    BankModel model;
    model.setName(q("张三"));
    model.setCardId(QStringLiteral("6222020200112233445"));
    model.setCertifId(QStringLiteral("37130219900101123X"));
    model.setIdentifying(QStringLiteral("8642"));
    return model;
}

// Type, sort and page are fixed at 11, 1 and 2. Only keyword, area and block vary, and they decide
// the endpoint: with a keyword, getSearchList gets keyword, page and area, and block is not sent.
// Without one, getTypeSearchList gets block as area when it is set, otherwise area.
SearchConditionModel condition(const QString &keyword, const QString &area, const QString &block)
{
    SearchConditionModel model;
    model.setKeyword(keyword);
    model.setArea(area);
    model.setBlock(block);
    model.setType(QStringLiteral("11"));
    model.setSort(QStringLiteral("1"));
    model.setPage(QStringLiteral("2"));
    return model;
}

// Rows are built in four groups and joined. Each name also becomes a test name through the
// generator below, so names must stay unique and valid as identifiers.
std::vector<WireCase> wireCases()
{
    // Discovery and store requests.
    std::vector<WireCase> rows = {
        {"MapList", [] { return new MapListNetApi(q("10")); }, true, true, "GET", q("getMapList"), {{q("type"), q("10")}, {q("area"), kCurrentCity}}},
        {"SearchType", [] { return new SearchTypeNetApi; }, true, true, "GET", q("getCategoryList"), {}},
        {"Resources", [] { return new ResourcesNetApi; }, true, true, "GET", q("getCarouselList"), {}},
        {"Templates", [] { return new TemplatesNetApi; }, true, true, "GET", q("getCategorTemplates1"), {}},
        {"RecommendStore", [] { return new RecommendStoreNetApi(q("371300")); }, true, true, "GET", q("getRecommendStore"), {{q("area"), q("371300")}}},
        {"PopularStore", [] { return new PopularStoreNetApi(q("371300"), q("3")); }, true, true, "GET", q("getPopularList"), {{q("area"), q("371300")}, {q("page"), q("3")}}},
        {"PopularStoreEmptyArea", [] { return new PopularStoreNetApi(QString(), q("1")); }, false, false, "GET", q("getPopularList"), {{q("page"), q("1")}}},
        {"AreaWithoutCache", [] { return new AreaNetApi; }, true, true, "GET", q("getAreaList"), {{q("ver"), q("0")}}},
        {"SearchStoreKeyword", [] { return new SearchStoreNetApi(condition(q("火锅"), q("371300"), q("371302"))); }, true, true, "GET", q("getSearchList"),
         {{q("keyword"), q("火锅")}, {q("page"), q("2")}, {q("area"), q("371300")}}},
        {"SearchStoreOneLetterKeyword", [] { return new SearchStoreNetApi(condition(q("k"), q("371300"), QString())); }, false, false, "GET", q("getSearchList"),
         {{q("keyword"), q("k")}, {q("page"), q("2")}, {q("area"), q("371300")}}},
        {"SearchStoreCategoryWithBlock", [] { return new SearchStoreNetApi(condition(QString(), q("371300"), q("371302"))); }, true, true, "GET", q("getTypeSearchList"),
         {{q("area"), q("371302")}, {q("type"), q("11")}, {q("sort"), q("1")}, {q("page"), q("2")}}},
        {"SearchStoreCategoryWithoutBlock", [] { return new SearchStoreNetApi(condition(QString(), q("371300"), QString())); }, false, false, "GET", q("getTypeSearchList"),
         {{q("area"), q("371300")}, {q("type"), q("11")}, {q("sort"), q("1")}, {q("page"), q("2")}}},
        {"StoreDetailSignedIn", [] { return new StoreDetailNetApi(q("88")); }, true, false, "GET", q("getStoreDetailInfo"), withSession({{q("storeId"), q("88")}})},
        {"StoreDetailSignedOut", [] { return new StoreDetailNetApi(q("88")); }, false, true, "GET", q("getStoreDetailInfo"), {{q("storeId"), q("88")}}},
        {"ActivityDetail", [] { return new ActivityDetailNetApi(q("501")); }, true, false, "GET", q("getCommodityDetailInfo"), withSession({{q("commodityId"), q("501")}})},
        {"StoreGrade", [] { return new StoreGradeNetApi(q("88"), q("1"), q("3")); }, true, true, "GET", q("getRemarkMeByUser"),
         {{q("storeId"), q("88")}, {q("page"), q("1")}, {q("star"), q("3")}}},
    };
    // Account and profile requests.
    const std::vector<WireCase> account = {
        {"Login", [] { return new LoginNetApi(q("13800138000"), q("e14fcd72fc01736928c70c08a0328de5")); }, true, true, "GET", q("getUserLogin"),
         {{q("userName"), q("13800138000")}, {q("userPassword"), q("e14fcd72fc01736928c70c08a0328de5")}}},
        {"Register", [] { return new RegisterNetApi(q("d1g"), q("13800138000"), q("AB12"), q("lily"), q("1234"), q("CODE-S")); }, true, true, "POST", q("postUserRegisterWeb"),
         {{q("password"), q("d1g")}, {q("phone"), q("13800138000")}, {q("userName"), q("lily")}, {q("inviteId"), q("AB12")}, {q("code"), q("1234")}, {q("sessionId"), q("CODE-S")}}},
        {"RegisterBeforeAnyCode", [] { return new RegisterNetApi(q("d1g"), q("13800138000"), QString(), q("lily"), q("1234"), QString()); }, true, true, "POST", q("postUserRegisterWeb"),
         {{q("password"), q("d1g")}, {q("phone"), q("13800138000")}, {q("userName"), q("lily")}, {q("code"), q("1234")}}},
        {"FindPwd", [] { return new FindPwdNetApi(q("13800138000"), q("d2g")); }, true, true, "POST", q("postFindPassword"), {{q("phone"), q("13800138000")}, {q("newPassword"), q("d2g")}}},
        {"MobileCodeSignUp", [] { return new MobileCodeNetApi(q("13800138000"), 0); }, true, true, "GET", q("getMobileCode"), {{q("mobile"), q("13800138000")}}},
        {"MobileCodeTypeTwo", [] { return new MobileCodeNetApi(q("13800138000"), 2); }, true, true, "GET", q("getMobileCode"), {{q("mobile"), q("13800138000")}}},
        {"MobileCodeBankCard", [] { return new MobileCodeNetApi(q("13800138000"), 1); }, true, false, "GET", q("getCheckCode4ChgMobile"), withSession({{q("mobile"), q("13800138000")}})},
        {"MobileCodeBankCardSignedOut", [] { return new MobileCodeNetApi(q("13800138000"), 1); }, false, false, "GET", q("getCheckCode4ChgMobile"), {{q("mobile"), q("13800138000")}}},
        {"MobileCheck", [] { return new MobileCheckNetApi(q("13800138000"), q("1234"), q("CODE-S")); }, true, true, "GET", q("getCheckCode"),
         {{q("mobile"), q("13800138000")}, {q("code"), q("1234")}, {q("sessionId"), q("CODE-S")}}},
        {"LogoutSignedIn", [] { return new LogoutNetApi; }, true, false, "GET", q("getUserLogout"), withSession({})},
        {"LogoutSignedOut", [] { return new LogoutNetApi; }, false, false, "GET", q("getUserLogout"), {}},
        {"UserInfoWithDelegate", [] { return new UserInfoNetApi; }, true, true, "GET", q("getUserInfo"), withSession({})},
        {"UserInfoWithoutDelegate", [] { return new UserInfoNetApi; }, true, false, "GET", q("getUserInfo"), {}},
        {"ChangeSelfNickName", [] { return new ChangeSelfNetApi(q("postChangeNickName"), q("nickName"), q("小明")); }, true, true, "POST", q("postChangeNickName"),
         withSession({{q("nickName"), q("小明")}})},
        {"ChangeSelfEmptyValue", [] { return new ChangeSelfNetApi(q("postChangeSex"), q("sex"), QString()); }, true, true, "POST", q("postChangeSex"), withSession({})},
        {"ChangePassword", [] { return new ChangePasswordNetApi(q("n3w"), q("0ld")); }, true, true, "POST", q("postChangePassword"),
         withSession({{q("newPassword"), q("n3w")}, {q("oldPassword"), q("0ld")}})},
        {"UploadFaceWithoutDelegate", [] { return new UploadFaceNetApi(QImage(4, 4, QImage::Format_RGB32)); }, true, false, "POST", q("postPortrait"), {}},
    };
    // Order, payment, favourite and wallet requests.
    const std::vector<WireCase> orders = {
        {"PreparePayStore", [] { return new PreparePayNetApi(q("1250"), q("0"), q("88"), false); }, true, true, "POST", q("postPayForStore"),
         withSession({{q("totalFee"), q("1250")}, {q("accountType"), q("0")}, {q("useBalance"), q("false")}, {q("storeId"), q("88")}})},
        {"PreparePayStoreWithBalance", [] { return new PreparePayNetApi(q("1250"), q("3"), q("88"), true); }, true, false, "POST", q("postPayForStore"),
         {{q("totalFee"), q("1250")}, {q("accountType"), q("3")}, {q("useBalance"), q("true")}, {q("storeId"), q("88")}}},
        {"PreparePayDeal", [] { return new PreparePayNetApi(q("990"), q("1"), q("88"), true, q("501"), q("2"), q("0")); }, true, true, "POST", q("postPayForActivity"),
         withSession({{q("totalFee"), q("990")}, {q("accountType"), q("1")}, {q("useBalance"), q("true")}, {q("storeId"), q("88")},
                      {q("activityId"), q("501")}, {q("activityCount"), q("2")}, {q("isFirstOrder"), q("0")}})},
        {"PreparePayDealWithoutDealId", [] { return new PreparePayNetApi(q("990"), q("1"), q("88"), false, QString(), q("2"), q("0")); }, true, true, "POST", q("postPayForStore"),
         withSession({{q("totalFee"), q("990")}, {q("accountType"), q("1")}, {q("useBalance"), q("false")}, {q("storeId"), q("88")}})},
        {"PreparePayTreasure", [] { return new PreparePayNetApi(q("100"), q("2"), q("P7"), q("2016090"), q("1"), false); }, true, true, "POST", q("postPayForIndiana"),
         withSession({{q("totalFee"), q("100")}, {q("accountType"), q("2")}, {q("useBalance"), q("false")}, {q("productId"), q("P7")}, {q("series"), q("2016090")}, {q("acount"), q("1")}})},
        {"MyOrderDone", [] { return new MyOrderNetApi(q("1"), 3); }, true, true, "GET", q("getMyPosts"), withSession({{q("page"), q("1")}, {q("type"), q("3")}})},
        {"MyOrderWithoutDelegate", [] { return new MyOrderNetApi(q("2"), 0); }, true, false, "GET", q("getMyPosts"), {{q("page"), q("2")}, {q("type"), q("0")}}},
        {"OrderDetail", [] { return new OrderDetailNetApi(q("O-9")); }, true, false, "GET", q("getOrderDetail"), withSession({{q("orderId"), q("O-9")}})},
        {"Refund", [] { return new RefundNetApi(q("O-9")); }, true, true, "POST", q("postRefund"), withSession({{q("orderId"), q("O-9")}})},
        {"GradeStore", [] { return new GradeStoreNetApi(grade(q("O-9"), q("4"), q("很好"))); }, true, true, "POST", q("PostGrade"),
         withSession({{q("orderId"), q("O-9")}, {q("star"), q("4")}, {q("content"), q("很好")}})},
        {"GradeStoreWithoutText", [] { return new GradeStoreNetApi(grade(q("O-9"), q("5"), QString())); }, true, true, "POST", q("PostGrade"),
         withSession({{q("orderId"), q("O-9")}, {q("star"), q("5")}})},
        {"BookmarkStore", [] { return new BookmarkStoreNetApi(q("88")); }, true, true, "POST", q("postBookmark"), withSession({{q("storeId"), q("88")}})},
        {"BookmarkActivity", [] { return new BookmarkActivityNetApi(q("501")); }, true, true, "POST", q("postCollectCommodity"), withSession({{q("commodityId"), q("501")}})},
        {"MyBookmarkStores", [] { return new MyBookmarkNetApi(q("1"), 0); }, true, true, "GET", q("getMyFavorite"), withSession({{q("page"), q("1")}})},
        {"MyBookmarkDeals", [] { return new MyBookmarkNetApi(q("1"), 1); }, true, true, "GET", q("getMyCommodityFavorite"), withSession({{q("page"), q("1")}})},
        {"MyBookmarkTypeTwo", [] { return new MyBookmarkNetApi(q("1"), 2); }, true, true, "GET", q("getMyCommodityFavorite"), withSession({{q("page"), q("1")}})},
        {"TopUpRecord", [] { return new TopUpRecordNetApi(q("1"), q("1")); }, true, true, "GET", q("getTopUpListForUser"), withSession({{q("page"), q("1")}, {q("type"), q("1")}})},
        {"MyBank", [] { return new MyBankNetApi; }, true, true, "GET", q("getBoundBankCard"), withSession({})},
        {"BindBank", [] { return new BindBankNetApi(bank()); }, true, true, "POST", q("bindBankCard"),
         withSession({{q("name"), q("张三")}, {q("cardId"), q("6222020200112233445")}, {q("certifId"), q("37130219900101123X")}, {q("identifying"), q("8642")}})},
        {"UnbindBank", [] { return new UnbindBankNetApi; }, true, false, "POST", q("unBindingBankCard"), withSession({})},
        {"WithDraw", [] { return new WithDrawNetApi(q("5000")); }, true, true, "POST", q("withDraw"), withSession({{q("amount"), q("5000")}})},
    };
    // Contact, message, comment and other requests.
    const std::vector<WireCase> others = {
        {"MyContactsFirstLevel", [] { return new MyContactsNetApi(q("1"), QString()); }, true, true, "GET", q("getMyContacts"), withSession({{q("page"), q("1")}})},
        {"MyContactsSecondLevel", [] { return new MyContactsNetApi(q("1"), q("13900001111")); }, true, true, "GET", q("getIndirectContacts"),
         withSession({{q("page"), q("1")}, {q("phone"), q("13900001111")}})},
        {"MyNews", [] { return new MyNewsNetApi(q("2")); }, true, true, "GET", q("getMyMessage"), withSession({{q("page"), q("2")}})},
        {"MyNewsWithoutDelegate", [] { return new MyNewsNetApi(q("2")); }, true, false, "GET", q("getMyMessage"), {{q("page"), q("2")}}},
        {"NewsRead", [] { return new NewsReadNetApi; }, true, true, "GET", q("getMyReadMessage"), withSession({})},
        {"MyGrade", [] { return new MyGradeNetApi(q("1")); }, true, true, "GET", q("getMyRemark"), withSession({{q("page"), q("1")}})},
        {"Feedback", [] { return new FeedbackNetApi(q("很好用"), q("qq 1000")); }, true, true, "POST", q("postFeedback"),
         withSession({{q("concent"), q("很好用")}, {q("contact"), q("qq 1000")}, {q("type"), q("0")}})},
        {"FeedbackWithoutContact", [] { return new FeedbackNetApi(q("很好用"), QString()); }, false, true, "POST", q("postFeedback"),
         {{q("concent"), q("很好用")}, {q("type"), q("0")}}},
        {"Wheel", [] { return new WheelNetApi; }, true, true, "GET", q("getWheels"), withSession({})},
        {"WheelResult", [] { return new WheelResultNetApi(q("W1")); }, true, true, "GET", q("getWheelResult"), withSession({{q("id"), q("W1")}})},
        {"WheelResultWithoutId", [] { return new WheelResultNetApi(QString()); }, true, true, "GET", q("getWheelResult"), withSession({})},
        {"MyVoucher", [] { return new MyVoucher(q("1")); }, true, true, "GET", q("getMyVoucher"), withSession({{q("page"), q("1")}})},
    };
    // Appending keeps the group order, so test instances come in the order the rows are listed.
    rows.insert(rows.end(), account.begin(), account.end());
    rows.insert(rows.end(), orders.begin(), orders.end());
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

class RequestWire : public ::testing::TestWithParam<WireCase>
{
protected:
    void SetUp() override
    {
        // A new server per test keeps lastRequest and the per-endpoint counts to that test's
        // traffic alone.
        server = std::make_unique<FakeServer>();
        // Called with this server's base URL, so the endpoints in the rows are requested from it.
        FreshClient::startAt(server->baseUrl());
    }
    void TearDown() override
    {
        // made() stores a user only for signed-in rows, so this clearing is what makes the next
        // signed-out row really signed out.
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }

    // The request of `row`, for its user (signed in or not) and with its session-expiry delegate.
    std::unique_ptr<BaseNetApi> made(const WireCase &row)
    {
        if (row.signedIn) {
            UserInfoModel user;
            user.setSessionId(kSession);
            GlobalData::sharedInstance()->setSelfInfo(user);
        }
        // The fixture owns the object make() returns, and it is deleted when the test ends.
        std::unique_ptr<BaseNetApi> api(row.make());
        // Points at the fixture's own screen, which outlives the request inside a test.
        if (row.delegate)
            api->setSessionDelegate(&screen);
        return api;
    }

    // Both blocks end the wait, since only what was sent is checked. The EXPECT lets a timeout
    // still return the server's last request, so the comparisons that follow report the mismatch.
    RecordedRequest send(BaseNetApi *api)
    {
        bool done = false;
        api->startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, [&](BaseNetApi *) { done = true; });
        EXPECT_TRUE(FakeServer::waitUntil([&] { return done; }));
        return server->lastRequest();
    }

    std::unique_ptr<FakeServer> server;
    SessionScreen screen;
};

TEST_P(RequestWire, MethodPathAndExactArguments)
{
    const WireCase &row = GetParam();
    std::unique_ptr<BaseNetApi> api = made(row);

    const RecordedRequest request = send(api.get());
    EXPECT_EQ(request.method, QString::fromLatin1(row.method));
    EXPECT_EQ(request.endpoint, row.endpoint);
    Args expected = row.arguments;
    // The placeholder is swapped for the current city id when comparing, because that id comes
    // from the area database rather than from the row.
    if (expected.value(QStringLiteral("area")) == kCurrentCity)
        expected.insert(QStringLiteral("area"), GlobalData::getCurrentCityId());
    EXPECT_EQ(request.arguments(), expected);
    // A GET must leave the form empty and a POST the query, so arguments cannot be split across
    // both and still match.
    if (request.method == QLatin1String("GET"))
        EXPECT_TRUE(request.form.isEmpty());
    else
        EXPECT_TRUE(request.query.isEmpty());
}

// Qt's HTTP/1 layer sends a request again by itself when its connection closes after the request
// went out and before any answer came. Only a request that may be repeated is; any other (a
// payment, a withdrawal, a refund, a card binding, a rating, feedback, a favourite, a profile
// change, a code, a sign-in) reaches the server once and ends as a lost answer.
TEST_P(RequestWire, OnlyARequestThatMayBeRepeatedIsSentAgainWhenItsConnectionDrops)
{
    const WireCase &row = GetParam();
    std::unique_ptr<BaseNetApi> api = made(row);
    // Every request to this server has its connection dropped with no answer, so each row must end
    // in its failure block.
    server->setDefaultReply(FakeServer::Reply::dropped());
    bool failed = false;
    bool done = false;
    api->startWithCompletionBlockWithSuccess([&](BaseNetApi *) { done = true; }, [&](BaseNetApi *) { failed = done = true; });
    ASSERT_TRUE(FakeServer::waitUntil([&] { return done; }));
    EXPECT_TRUE(failed);
    // Counted by endpoint, since each resend goes to the same endpoint on a new connection.
    const qsizetype sent = server->requestsTo(row.endpoint).size();
    if (api->isIdempotent()) {
        // The fixture meets the transport's re-sending: otherwise the rows below would prove nothing.
        EXPECT_GT(sent, 1) << "a request that only reads is sent again on a new connection";
    } else {
        EXPECT_EQ(sent, 1) << "the transport sent it again by itself";
        // Sent exactly once and lost, so the request must say its result at the server cannot be
        // known.
        EXPECT_TRUE(api->isOutcomeUnknown()) << "the server read it: what it did is not known";
    }
    if (QString::fromLatin1(row.method) == QLatin1String("POST")) {
        // Any POST row has to report itself as not idempotent, whatever the branch above found.
        EXPECT_FALSE(api->isIdempotent());
    }
}

// Instances come from the full table and take their names from the rows, for example
// AllRequestClasses/RequestWire.MethodPathAndExactArguments/Login.
INSTANTIATE_TEST_SUITE_P(AllRequestClasses, RequestWire, ::testing::ValuesIn(wireCases()),
                         [](const ::testing::TestParamInfo<WireCase> &info) { return std::string(info.param.name); });

// Reuses the fresh server and the send() helper for single, unparameterised tests.
class RequestDetails : public RequestWire
{
};

TEST_F(RequestDetails, TheSearchesSendThePositionOnlyWhenKnown)
{
    // Latitude 35.104 and longitude 118.356 are stored as the user's position before any search is
    // built.
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.104, 118.356));
    MapListNetApi map(QStringLiteral("10"));
    const QString coordinate = send(&map).query.value(QStringLiteral("coordinate"));
    // Demands two numbers with exactly six decimals each, joined by a comma.
    const QRegularExpression format(QStringLiteral("^(\\d+\\.\\d{6}),(\\d+\\.\\d{6})$"));
    const QRegularExpressionMatch match = format.match(coordinate);
    ASSERT_TRUE(match.hasMatch()) << coordinate.toStdString();
    // Latitude first, shifted by the two conversions by a few thousandths of a degree.
    EXPECT_NEAR(match.captured(1).toDouble(), 35.104, 0.02);
    EXPECT_NEAR(match.captured(2).toDouble(), 118.356, 0.02);
    // Shows the sent latitude was converted rather than copied from the stored position.
    EXPECT_NE(match.captured(1).toDouble(), 35.104);

    SearchStoreNetApi category(condition(QString(), QStringLiteral("371300"), QString()));
    // A category search sends the same coordinate as the map list, while the keyword search below
    // sends none.
    EXPECT_EQ(send(&category).query.value(QStringLiteral("coordinate")), coordinate);
    SearchStoreNetApi keyword(condition(QStringLiteral("面"), QStringLiteral("371300"), QString()));
    EXPECT_FALSE(send(&keyword).query.contains(QStringLiteral("coordinate")));
}

TEST_F(RequestDetails, TheMapAreaIsTakenWhenTheRequestStarts)
{
    MapListNetApi map(QStringLiteral("10"));
    // The area is read from requestArgument() without sending, and it must equal the current city
    // id.
    EXPECT_EQ(map.requestArgument().value(QStringLiteral("area")).toString(), GlobalData::getCurrentCityId());
}

TEST_F(RequestDetails, UploadFaceSendsAFreshJpegPart)
{
    // An 8 by 6 image with an alpha channel is uploaded; the decoded result must keep that size,
    // so it is not scaled.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    UploadFaceNetApi api(image);
    const RecordedRequest request = send(&api);
    ASSERT_EQ(request.files.size(), 1);
    EXPECT_EQ(request.files[0].name, QStringLiteral("data"));
    EXPECT_EQ(request.files[0].fileName, QStringLiteral("image"));
    EXPECT_EQ(request.files[0].contentType, QStringLiteral("image/jpeg"));
    // A JPEG starts with these two marker bytes, so the part holds JPEG data and not the raw
    // image.
    EXPECT_TRUE(request.files[0].data.startsWith("\xff\xd8"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(request.files[0].data, "JPG"));
    EXPECT_EQ(decoded.size(), image.size());
}

// The first six are silent home requests that show no error; the rest show one.
TEST_F(RequestDetails, SilentHomeRequestsAndTheOthers)
{
    EXPECT_FALSE(SearchTypeNetApi().needShowError());
    EXPECT_FALSE(ResourcesNetApi().needShowError());
    EXPECT_FALSE(TemplatesNetApi().needShowError());
    EXPECT_FALSE(RecommendStoreNetApi(QStringLiteral("1")).needShowError());
    EXPECT_FALSE(PopularStoreNetApi(QStringLiteral("1"), QStringLiteral("1")).needShowError());
    EXPECT_FALSE(AreaNetApi().needShowError());
    EXPECT_TRUE(MapListNetApi(QStringLiteral("1")).needShowError());
    EXPECT_TRUE(StoreDetailNetApi(QStringLiteral("1")).needShowError());
    EXPECT_TRUE(LoginNetApi(QStringLiteral("a"), QStringLiteral("b")).needShowError());
    EXPECT_TRUE(MyVoucher(QStringLiteral("1")).needShowError());
}

TEST_F(RequestDetails, ASilentHomeRequestStillTellsTheNoNetworkDelegate)
{
    // Counts each noNetWorking call so the test can show it came exactly once.
    struct NoNet : QObject, NoNetWorkingDelegate
    {
        void noNetWorking() override { ++calls; }
        int calls = 0;
    } screen;
    // A 500 answer makes the silent request fail without any network being absent from the
    // client's side.
    server->setDefaultReply(FakeServer::Reply::httpStatus(500));
    Hud::clearShownTexts();
    ResourcesNetApi api;
    api.setNoNetWorkingDelegate(&screen);
    send(&api);
    EXPECT_EQ(screen.calls, 1);
    // The delegate was told once, and the silent request still put no text on the HUD.
    EXPECT_TRUE(Hud::shownTexts().isEmpty());
}

} // namespace
