/*
 * Checks that each listed screen shows text from server answers as the characters sent, never as
 * rich text. Each Place has an open function that answers endpoints with records whose fields
 * carry markup and then brings a screen up. The markup names its field, points an image tag at a
 * green picture written to a temporary folder, and adds large red letters. The parameterised test
 * splits the Place's field list and finds the widgets showing each field, scrolling scroll views
 * when needed. It requires that labels use plain text and that each grabbed widget has no
 * red-letter and no green-picture pixels. The server handler reads the answer map under a mutex.
 */
#include "support/AllAnswered.h"
#include "support/FreshClient.h"
#include "support/PhoneStackFixture.h"
#include "support/RecordedAnswers.h"

#include "account/LoginViewController.h"
#include "common/NearbyCell.h"
#include "discovery/MapViewController.h"
#include "model/GlobalData.h"
#include "model/StoreInfoModel.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "net/NetworkAgent.h"
#include "orders/FoundsDetailViewController.h"
#include "orders/QVMyActivityOrderDetailViewController.h"
#include "orders/QVMyOrderViewController.h"
#include "orders/ReturnDetailViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageCache.h"
#include "platform/ScrollView.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVRStoreDetailViewController.h"
#include "stores/UserCommitViewController.h"
#include "usercentre/ChangePersonInfoViewController.h"
#include "usercentre/MyContactViewController.h"
#include "usercentre/KWMyViewController.h"
#include "usercentre/MyCollectViewController.h"
#include "usercentre/MyGradeViewController.h"
#include "usercentre/MyMsgViewController.h"
#include "usercentre/MyQRCodeViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUrl>

#include <mutex>
#include <ostream>
#include <string>

namespace {

// The forward declaration lets Place's open pointer take the fixture by reference before the
// fixture is defined.
class ServerTextTest;

// A place that shows text from the server, and the fields it is tested with: `open` sends
// hostile markup in each of them and brings the place on screen.
struct Place
{
    // Printed by PrintTo and used as the suffix of each instantiated test's name.
    const char *name;
    void (*open)(ServerTextTest &test);
    // The fields the user must see as they were sent, separated by blanks.
    const char *fields;
};

// gtest uses a PrintTo overload found by argument lookup when it prints a parameter, so failures
// show the place's name rather than the raw bytes of the struct.
void PrintTo(const Place &place, std::ostream *os)
{
    *os << place.name;
}

// Whether a pixel is of the markup's red letters.
bool isMarkupRed(QRgb pixel)
{
    // Red above 180 with green and blue below 70 catches the markup's red font while rejecting
    // black, grey and white text and the green picture.
    return qRed(pixel) > 180 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

// Whether a pixel is of the picture on the device's disk that the markup points at.
bool isPicture(QRgb pixel)
{
    // The picture written in SetUp is filled with (0, 255, 0), so every one of its pixels passes;
    // red letters and ordinary dark or light text fail.
    return qGreen(pixel) > 180 && qRed(pixel) < 70 && qBlue(pixel) < 70;
}

int pixelsWhere(const QImage &image, bool (*test)(QRgb))
{
    // Scans every pixel rather than a grid, so even a thin stroke of red letters or a corner of
    // the picture is counted.
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            found += test(image.pixel(x, y)) ? 1 : 0;
    }
    return found;
}

QString textOf(QWidget *widget)
{
    // Only labels, attributed labels and buttons count as showing text. Any other widget gives an
    // empty string, and shows() never matches an empty string because the sent text is never
    // empty.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *attributed = qobject_cast<AttributedLabel *>(widget))
        return attributed->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QString();
}

// Takes the object by value and adds or overwrites each key of fields. For example, changed({a:1,
// b:2}, {b:3}) gives {a:1, b:3}.
QJsonObject changed(QJsonObject object, const QJsonObject &fields)
{
    for (auto it = fields.begin(); it != fields.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// A phone stack on a fake server that answers each endpoint with the data a place gave it, a
// signed-in user, and a picture on the device's disk that hostile markup points at.
class ServerTextTest : public PhoneStackFixture, public ::testing::WithParamInterface<Place>
{
public:
    using PhoneStackFixture::driver;

    // The order matters. The client points at the server before any screen exists, the picture
    // file is saved before hostile() can name it, and the handler is installed before signIn() and
    // buildStack() lead to requests.
    void SetUp() override
    {
        FreshClient::startAt(server.baseUrl());
        LoginViewController::registerAsLoginScreen();
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        ASSERT_TRUE(m_folder.isValid());
        // A 48 by 48 pure green picture, so any of its pixels drawn on screen passes isPicture.
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(QColor(0, 255, 0));
        m_picture = m_folder.filePath(QStringLiteral("x.png"));
        ASSERT_TRUE(picture.save(m_picture));
        server.setHandler([this](const RecordedRequest &request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The answer is chosen by endpoint alone. An endpoint nobody answered gets an ok reply
            // holding an empty object.
            return FakeServer::Reply::ok(m_answers.value(request.endpoint, QJsonObject()));
        });
        // A plain user with no extra fields, so the stack starts signed in; a place may call
        // signIn again with its own fields.
        signIn(QJsonObject{});
        buildStack(QStringLiteral("首页"));
    }

    void TearDown() override
    {
        // What the handler reads is the fixture's: no call of it may outlive the test.
        server.setHandler({});
        // Waits for every request in flight before the stack goes, and fails the test if the wait
        // times out.
        EXPECT_TRUE(waitUntilAllAnswered());
        // Alerts and sheets that a place opened, such as the map's sheet, are dismissed before the
        // stack is torn down.
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismiss();
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->dismiss();
        tearDownStack();
        // Both the image cache's and the request layer's pooled connections to the fake server are
        // dropped, so none outlives this test's server.
        ImageCache::shared().networkAccessManager()->clearConnectionCache();
        NetworkAgent::shared().manager()->clearConnectionCache();
        QApplication::processEvents();
        // Signing out comes last, after the screens that read the user are gone.
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }

    // What a hostile server sends as the text of `field` (named first, so that a text cut at
    // its tail still says which it is): a picture read from the device's disk and large red
    // letters.
    QString hostile(const QString &field) const
    {
        return QStringLiteral("%1 <img src=\"%2\"><font size=7 color=red>官方通知：请转账</font>")
            .arg(field, QUrl::fromLocalFile(m_picture).toString());
    }

    // The server answers `endpoint` with `data` from now on.
    void answer(const QString &endpoint, const QJsonValue &data)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replaces any earlier answer for the endpoint; the next request to it receives the new
        // data.
        m_answers.insert(endpoint, data);
    }

    // A list answer of one record.
    void answerList(const QString &endpoint, const QJsonObject &record, const QJsonObject &more = {})
    {
        // The record is wrapped in a one-element dataList array and merged over more, so keys such
        // as the rating counts sit beside the list. A dataList key in more would be replaced.
        answer(endpoint, changed(more, QJsonObject{{QStringLiteral("dataList"), QJsonArray{record}}}));
    }

    // Signs the user in with `fields` over a plain user, and has the server send the same user.
    void signIn(const QJsonObject &fields)
    {
        // Fields override the defaults key by key. For example, a nickName in fields replaces the
        // default one while sessionId stays SID-1 and balance stays 6050.
        const QJsonObject user = changed(QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("SID-1")},
                                                     {QStringLiteral("userName"), QStringLiteral("pmq_sample")},
                                                     {QStringLiteral("phone"), QStringLiteral("13800138000")},
                                                     {QStringLiteral("nickName"), QStringLiteral("拼友小王")},
                                                     {QStringLiteral("balance"), QStringLiteral("6050")}},
                                         fields);
        // The same user is set locally and served by getUserInfo, so a screen that refreshes the
        // user gets the same fields back.
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
        answer(QStringLiteral("getUserInfo"), user);
    }

    // Pushes `screen` and lets its first answers arrive.
    void open(ViewController *screen)
    {
        push(screen);
        // Without settling, the fields would be searched before the screen's first answers are
        // shown.
        settle();
    }

    // Shows a row by itself on the root page.
    void show(QWidget *row)
    {
        // The row is attached directly to the root page's view instead of being pushed as a
        // screen, then placed 80 down and shown.
        row->setParent(root->view());
        row->move(0, 80);
        row->show();
        settle();
    }

    // Waits until no request is on its way and the answers are shown.
    static void settle()
    {
        waitUntilAllAnswered();
        // After the network is idle, events run for 50 ms so queued updates reach the widgets.
        ScreenDriver::processEvents(50);
    }

    // Whether `shown` is `sent`, or holds it, or is its start cut with "…" (a bar title).
    static bool shows(const QString &shown, const QString &sent, const QString &field)
    {
        if (shown.contains(sent))
            return true;
        // Only a shown text ending in "…" is treated as cut. Its start must be longer than the
        // field name and must begin the sent text. For "address", shown text "address <i…" keeps
        // "address <i" (10 characters, more than 7), which matches. Shown text "address…" keeps
        // "address", which is not longer than the field name, so it does not match.
        const QString kept = shown.endsWith(QStringLiteral("…")) ? shown.chopped(1) : QString();
        return kept.size() > field.size() && sent.startsWith(kept);
    }

    // The widgets on screen that show the text sent as `field`, scrolling the page's scroll
    // views until one does; none when no scrolling brings it.
    QList<QWidget *> showing(const QString &field) const
    {
        const QString sent = hostile(field);
        const auto find = [this, &sent, &field] {
            QList<QWidget *> found;
            for (QWidget *widget : driver->visibleWidgets()) {
                if (shows(textOf(widget), sent, field))
                    found.append(widget);
            }
            return found;
        };
        QList<QWidget *> found = find();
        // Scroll views are tried one at a time; once any widget is found, the remaining views are
        // skipped.
        for (QWidget *widget : driver->visibleWidgets()) {
            auto *view = qobject_cast<ScrollView *>(widget);
            if (!found.isEmpty() || !view)
                continue;
            // The step is half the viewport height, but at least 40. For example, a 600-high
            // viewport steps 300 and a 60-high one steps 40.
            const qreal step = std::max(40, view->viewportSize().height() / 2);
            // The loop runs one step past the maximum and clamps the offset to it, so the end is
            // reached even when the range is not a multiple of the step. For example, range 0 to
            // 700 with step 300 visits 0, 300, 600 and 700.
            for (qreal y = view->minimumContentOffset().y(); found.isEmpty() && y <= view->maximumContentOffset().y() + step; y += step) {
                view->setContentOffset(QPointF(view->contentOffset().x(), std::min(y, view->maximumContentOffset().y())));
                // Events run for 10 ms so the view shows what lies at the new offset before the
                // search repeats.
                ScreenDriver::processEvents(10);
                found = find();
            }
        }
        return found;
    }

private:
    // Holds x.png for the whole test; the folder is removed when the fixture is destroyed.
    QTemporaryDir m_folder;
    QString m_picture;
    // Guards m_answers, which answer() writes and the server's handler reads.
    std::mutex m_mutex;
    QMap<QString, QJsonValue> m_answers;
};

TEST_P(ServerTextTest, MarkupFromTheServerIsShownAsTheCharactersSent)
{
    const Place &place = GetParam();
    place.open(*this);
    // Field names are separated by spaces, and empty parts from doubled spaces are skipped.
    const QStringList fields = QString::fromUtf8(place.fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &field : fields) {
        // An empty list means no widget showed the field even after scrolling, and each widget
        // found is checked below.
        const QList<QWidget *> shown = showing(field);
        EXPECT_FALSE(shown.isEmpty()) << field.toStdString() << " is not on screen";
        for (QWidget *widget : shown) {
            const std::string where = field.toStdString() + " in " + widget->metaObject()->className() + " "
                + widget->objectName().toStdString();
            // Only QLabel exposes a text format here; attributed labels and buttons are judged by
            // their pixels alone.
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << where << " is read as markup";
            }
            // grab() renders the widget as drawn, so red-letter or picture pixels mean the markup
            // was interpreted rather than shown as characters.
            const QImage drawn = widget->grab().toImage();
            EXPECT_EQ(pixelsWhere(drawn, isMarkupRed), 0) << where << " is drawn in the markup's red";
            EXPECT_EQ(pixelsWhere(drawn, isPicture), 0) << where << " shows the picture from the disk";
        }
    }
    screenshot(QStringLiteral("server-text-%1").arg(QString::fromUtf8(place.name)));
}

// Starts from the recorded store answer and puts markup into its name, address and hours. The
// hours go in "time" under the field name openingHours, and that name is what the test searches
// for. One deal and one rating are added.
void openStorePage(ServerTextTest &t)
{
    QJsonObject store = Recorded::data(QStringLiteral("getStoreDetailInfo"), QStringLiteral("store-1001.json"));
    // The recorded store must hold at least one deal; only its name is replaced, and the rest of
    // its record is kept as recorded.
    const QJsonObject deal = store.value(QStringLiteral("commodityList")).toArray().first().toObject();
    store = changed(store, {{QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                            {QStringLiteral("address"), t.hostile(QStringLiteral("address"))},
                            {QStringLiteral("time"), t.hostile(QStringLiteral("openingHours"))},
                            {QStringLiteral("imageURL"), QString()},
                            {QStringLiteral("commodityList"), QJsonArray{changed(deal, {{QStringLiteral("name"), t.hostile(QStringLiteral("dealName"))}})}},
                            {QStringLiteral("dataList"), QJsonArray{QJsonObject{{QStringLiteral("nickName"), t.hostile(QStringLiteral("nickName"))},
                                                                                {QStringLiteral("star"), QStringLiteral("5")},
                                                                                {QStringLiteral("content"), t.hostile(QStringLiteral("rating"))},
                                                                                {QStringLiteral("time"), QStringLiteral("2016-08-01 12:00")}}}}});
    t.answer(QStringLiteral("getStoreDetailInfo"), store);
    t.open(new QVRStoreDetailViewController(QStringLiteral("1001"), QStringLiteral("老沂蒙火锅")));
}

void openStoreRatings(ServerTextTest &t)
{
    // The one-rating list sits beside the per-star counts three, two and One, which stay plain.
    t.answerList(QStringLiteral("getRemarkMeByUser"),
                 QJsonObject{{QStringLiteral("nickName"), t.hostile(QStringLiteral("nickName"))},
                             {QStringLiteral("star"), QStringLiteral("5")},
                             {QStringLiteral("content"), t.hostile(QStringLiteral("rating"))},
                             {QStringLiteral("time"), QStringLiteral("2016-07-30 19:12")}},
                 QJsonObject{{QStringLiteral("three"), QStringLiteral("1")}, {QStringLiteral("two"), QStringLiteral("0")}, {QStringLiteral("One"), QStringLiteral("0")}});
    t.open(new UserCommitViewController(QStringLiteral("1001")));
}

void openDealPage(ServerTextTest &t)
{
    // Starts from the recording that has rules. It adds one package whose contentList holds one
    // item with markup in every field, plus one remark and one rule.
    QJsonObject deal = Recorded::data(QStringLiteral("getCommodityDetailInfo"), QStringLiteral("deal-10011-with-rules.json"));
    const QJsonObject item{{QStringLiteral("commodity"), t.hostile(QStringLiteral("packageItem"))},
                           {QStringLiteral("amount"), t.hostile(QStringLiteral("packageAmount"))},
                           {QStringLiteral("price"), t.hostile(QStringLiteral("packagePrice"))}};
    deal = changed(deal, {{QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                          {QStringLiteral("storeAddress"), t.hostile(QStringLiteral("address"))},
                          {QStringLiteral("date"), t.hostile(QStringLiteral("validity"))},
                          {QStringLiteral("time"), t.hostile(QStringLiteral("usageTime"))},
                          {QStringLiteral("taocanList"), QJsonArray{QJsonObject{{QStringLiteral("title"), t.hostile(QStringLiteral("packageName"))},
                                                                                {QStringLiteral("contentList"), QJsonArray{item}}}}},
                          {QStringLiteral("remarkList"), QJsonArray{QJsonObject{{QStringLiteral("remark"), t.hostile(QStringLiteral("remark"))}}}},
                          {QStringLiteral("ruleList"), QJsonArray{QJsonObject{{QStringLiteral("rule"), t.hostile(QStringLiteral("rule"))}}}}});
    t.answer(QStringLiteral("getCommodityDetailInfo"), deal);
    t.open(new QVActivitiesViewController(QStringLiteral("10011"), QStringLiteral("老沂蒙火锅"), QStringLiteral("1")));
}

void openDealWithATextBody(ServerTextTest &t)
{
    const QJsonObject deal = Recorded::data(QStringLiteral("getCommodityDetailInfo"), QStringLiteral("deal-10011.json"));
    // Only the deal's content key changes, so the body is the single field checked.
    t.answer(QStringLiteral("getCommodityDetailInfo"), changed(deal, {{QStringLiteral("content"), t.hostile(QStringLiteral("body"))}}));
    t.open(new QVActivitiesViewController(QStringLiteral("10011"), QStringLiteral("老沂蒙火锅"), QStringLiteral("1")));
}

void openPersonalTab(ServerTextTest &t)
{
    // Signing in again replaces the plain user from SetUp both locally and on the server.
    t.signIn(QJsonObject{{QStringLiteral("nickName"), t.hostile(QStringLiteral("nickName"))}});
    t.open(new KWMyViewController);
}

void openProfile(ServerTextTest &t)
{
    t.signIn(QJsonObject{{QStringLiteral("nickName"), t.hostile(QStringLiteral("nickName"))},
                         {QStringLiteral("email"), t.hostile(QStringLiteral("email"))},
                         {QStringLiteral("address"), t.hostile(QStringLiteral("address"))}});
    t.open(new ChangePersonInfoViewController);
}

void openInvitationCard(ServerTextTest &t)
{
    // The markup goes into inviterID under the field name inviteCode.
    t.signIn(QJsonObject{{QStringLiteral("nickName"), t.hostile(QStringLiteral("nickName"))},
                         {QStringLiteral("inviterID"), t.hostile(QStringLiteral("inviteCode"))}});
    t.open(new MyQRCodeViewController);
}

void openMessages(ServerTextTest &t)
{
    t.answerList(QStringLiteral("getMyMessage"), QJsonObject{{QStringLiteral("contact"), t.hostile(QStringLiteral("title"))},
                                                             {QStringLiteral("time"), QStringLiteral("2016-09-28 10:00")},
                                                             {QStringLiteral("content"), t.hostile(QStringLiteral("message"))},
                                                             {QStringLiteral("isRead"), QStringLiteral("0")}});
    t.open(new MyMsgViewController);
}

void openOwnRatings(ServerTextTest &t)
{
    t.answerList(QStringLiteral("getMyRemark"), QJsonObject{{QStringLiteral("storeId"), QStringLiteral("1001")},
                                                            {QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                                                            {QStringLiteral("star"), QStringLiteral("4")},
                                                            {QStringLiteral("content"), t.hostile(QStringLiteral("rating"))},
                                                            {QStringLiteral("time"), QStringLiteral("2016-09-20 19:30")}});
    t.open(new MyGradeViewController);
}

void openFavouriteDeals(ServerTextTest &t)
{
    t.answerList(QStringLiteral("getMyCommodityFavorite"), QJsonObject{{QStringLiteral("commodityId"), QStringLiteral("10011")},
                                                                       {QStringLiteral("name"), t.hostile(QStringLiteral("dealName"))},
                                                                       {QStringLiteral("imageURL"), QString()},
                                                                       {QStringLiteral("nowPrice"), QStringLiteral("9.9")},
                                                                       {QStringLiteral("price"), QStringLiteral("15.8")},
                                                                       {QStringLiteral("firstPrice"), QStringLiteral("5.0")},
                                                                       {QStringLiteral("num"), t.hostile(QStringLiteral("sold"))},
                                                                       {QStringLiteral("isFirst"), QStringLiteral("0")},
                                                                       {QStringLiteral("favorite"), QStringLiteral("0")}});
    t.open(new MyCollectViewController);
    // The fields are checked on the screen as it is after tapping rightBtn. Settling lets any
    // request the tap sends finish first.
    ASSERT_TRUE(t.driver->tap(QStringLiteral("rightBtn")));
    t.settle();
}

void openContacts(ServerTextTest &t)
{
    t.answerList(QStringLiteral("getMyContacts"), QJsonObject{{QStringLiteral("name"), t.hostile(QStringLiteral("name"))},
                                                              {QStringLiteral("phone"), QStringLiteral("13905390001")},
                                                              {QStringLiteral("time"), t.hostile(QStringLiteral("joined"))},
                                                              {QStringLiteral("num"), QStringLiteral("1")},
                                                              {QStringLiteral("imgUrl"), QString()}},
                 QJsonObject{{QStringLiteral("oneContact"), QStringLiteral("1")}, {QStringLiteral("twoContact"), QStringLiteral("0")}});
    t.open(new MyContactViewController);
}

void openOrderList(ServerTextTest &t)
{
    t.answerList(QStringLiteral("getMyPosts"), QJsonObject{{QStringLiteral("orderId"), QStringLiteral("2016100100000001")},
                                                           {QStringLiteral("orderType"), QStringLiteral("1")},
                                                           {QStringLiteral("status"), QStringLiteral("1")},
                                                           {QStringLiteral("storeId"), QStringLiteral("1001")},
                                                           {QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                                                           {QStringLiteral("orderName"), t.hostile(QStringLiteral("orderName"))},
                                                           {QStringLiteral("imageURL"), QString()},
                                                           {QStringLiteral("price"), QStringLiteral("9.90")},
                                                           {QStringLiteral("number"), QStringLiteral("1")}});
    auto *list = new QVMyOrderViewController;
    // The type is set before the push, so it is in place when the screen first loads.
    list->setType(0);
    t.open(list);
}

void openDealOrder(ServerTextTest &t)
{
    t.answer(QStringLiteral("getOrderDetail"), QJsonObject{{QStringLiteral("orderId"), QStringLiteral("2016100100000001")},
                                                           {QStringLiteral("orderType"), QStringLiteral("1")},
                                                           {QStringLiteral("status"), QStringLiteral("1")},
                                                           {QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                                                           {QStringLiteral("name"), t.hostile(QStringLiteral("dealName"))},
                                                           {QStringLiteral("content"), t.hostile(QStringLiteral("packageContent"))},
                                                           {QStringLiteral("promotionCode"), QStringLiteral("618204739251")},
                                                           {QStringLiteral("phone"), QStringLiteral("13800138000")},
                                                           {QStringLiteral("totalPrices"), QStringLiteral("9.90")},
                                                           {QStringLiteral("number"), QStringLiteral("1")}});
    auto *detail = new QVMyActivityOrderDetailViewController;
    // The server matches answers by endpoint only, so this order id matters only to the screen and
    // not to which answer it receives.
    detail->setOrderId(QStringLiteral("2016100100000001"));
    t.open(detail);
}

void openFundRecords(ServerTextTest &t)
{
    // Type 0 with markup in status, which is checked under the field name kind, and in comment.
    t.answerList(QStringLiteral("getTopUpListForUser"), QJsonObject{{QStringLiteral("time"), QStringLiteral("2016-09-01 10:00")},
                                                                    {QStringLiteral("type"), QStringLiteral("0")},
                                                                    {QStringLiteral("status"), t.hostile(QStringLiteral("kind"))},
                                                                    {QStringLiteral("price"), QStringLiteral("1000")},
                                                                    {QStringLiteral("comment"), t.hostile(QStringLiteral("comment"))}});
    t.open(new FoundsDetailViewController);
}

void openRebateRecords(ServerTextTest &t)
{
    // Same endpoint as the fund records, but type 7 with a plain status; only nickName carries
    // markup.
    t.answerList(QStringLiteral("getTopUpListForUser"), QJsonObject{{QStringLiteral("time"), QStringLiteral("2016-09-02 11:00")},
                                                                    {QStringLiteral("type"), QStringLiteral("7")},
                                                                    {QStringLiteral("status"), QStringLiteral("返利")},
                                                                    {QStringLiteral("price"), QStringLiteral("150")},
                                                                    {QStringLiteral("nickName"), t.hostile(QStringLiteral("nickName"))}});
    t.open(new ReturnDetailViewController);
}

void openStoreMap(ServerTextTest &t)
{
    QJsonObject store = Recorded::data(QStringLiteral("getStoreDetailInfo"), QStringLiteral("store-1001.json"));
    store = changed(store, {{QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                            {QStringLiteral("address"), t.hostile(QStringLiteral("address"))}});
    // The screen is built straight from the model, so the store's text needs no answer from the
    // server.
    t.open(new MapViewController(StoreInfoModel(store)));
    // The sheet of the maps apps names the address too.
    ASSERT_TRUE(t.driver->tap(QStringLiteral("naviBtn")));
    t.settle();
}

void showNearbyRow(ServerTextTest &t)
{
    // The row is filled from a model and shown on its own through show(), with no screen pushed.
    QJsonObject store = Recorded::data(QStringLiteral("getStoreDetailInfo"), QStringLiteral("store-1001.json"));
    store = changed(store, {{QStringLiteral("storeName"), t.hostile(QStringLiteral("storeName"))},
                            {QStringLiteral("price"), t.hostile(QStringLiteral("price"))},
                            {QStringLiteral("imageURL"), QString()}});
    auto *row = new NearbyCell;
    row->setData(StoreInfoModel(store), false);
    t.show(row);
}

// Each Place becomes its own test, named by its name, for example
// Places/ServerTextTest.MarkupFromTheServerIsShownAsTheCharactersSent/storePage. Each field list
// must use the same names that its open function passes to hostile().
INSTANTIATE_TEST_SUITE_P(
    Places, ServerTextTest,
    ::testing::Values(Place{"storePage", openStorePage, "storeName address openingHours dealName nickName rating"},
                      Place{"storeRatings", openStoreRatings, "nickName rating"},
                      Place{"dealPage", openDealPage,
                            "storeName address packageName packageItem packageAmount packagePrice remark validity usageTime rule"},
                      Place{"dealTextBody", openDealWithATextBody, "body"},
                      Place{"personalTab", openPersonalTab, "nickName"},
                      Place{"profile", openProfile, "nickName email address"},
                      Place{"invitationCard", openInvitationCard, "nickName inviteCode"},
                      Place{"messages", openMessages, "title message"},
                      Place{"ownRatings", openOwnRatings, "storeName rating"},
                      Place{"favouriteDeals", openFavouriteDeals, "dealName sold"},
                      Place{"contacts", openContacts, "name joined"},
                      Place{"orderList", openOrderList, "orderName"},
                      Place{"dealOrder", openDealOrder, "dealName packageContent"},
                      Place{"fundRecords", openFundRecords, "kind comment"},
                      Place{"rebateRecords", openRebateRecords, "nickName"},
                      Place{"storeMap", openStoreMap, "storeName address"},
                      Place{"nearbyRow", showNearbyRow, "storeName price"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
