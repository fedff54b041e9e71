#pragma once

// A server that keeps the signed-in user's money as a real one would (balance, newest orders and
// fund records), meets the first money request of a test in one of the ways a stalled or broken
// server does, and the money pages opened and driven as a user would: what the tests of lost
// money answers share.

#include "BankCardFixture.h"

#include "core/AppKeys.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "orders/QVBindBankCardViewController.h"
#include "orders/QVPayNowViewController.h"
#include "orders/MoneyGate.h"
#include "orders/QVWithDrawViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlipayService.h"
#include "platform/Hud.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace LostMoney {

using Reply = FakeServer::Reply;

// The pages that send money requests (binding a card sends none, but answers like one).
enum class MoneyPage { Pay, Withdraw, Bind };


inline const QString kPayChecking = QStringLiteral("支付结果暂未确定,正在查询…");
inline const QString kPayNothingHappened = QStringLiteral("未查到这笔支付,可重新支付");
// A lost prepare makes no order and moves no money: that payment was surely not made.
inline const QString kPrepareLost = QStringLiteral("支付未成功,可重新支付");
inline const QString kPayUnconfirmed = QStringLiteral("支付结果仍未确定,请稍后重新查询");
inline const QString kWithdrawChecking = QStringLiteral("提现结果暂未确定,正在查询…");
inline const QString kWithdrawNothingHappened = QStringLiteral("未查到这笔提现,可重新提交");
inline const QString kWithdrawUnconfirmed = QStringLiteral("提现结果仍未确定,请稍后重新查询");
inline const QString kWithdrawn = QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成");
inline const QString kCheckAgain = QStringLiteral("重新查询");
inline const QString kStoreId = QStringLiteral("1001");
// The sessions of the two users whose answers are told apart: A, A signed in again, and B.
inline const QString kSessionA = QStringLiteral("SID-A");
inline const QString kSessionA2 = QStringLiteral("SID-A2");
inline const QString kSessionB = QStringLiteral("SID-B");

inline QString minuteText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// An order of the store paid, for `total` yuan.
inline QJsonObject storeOrder(const QString &orderId, const QString &time, const QString &total = QStringLiteral("29.70"))
{
    return QJsonObject{{QStringLiteral("orderId"), orderId},
                       {QStringLiteral("storeId"), kStoreId},
                       {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
                       {QStringLiteral("orderType"), QStringLiteral("2")},
                       {QStringLiteral("status"), QStringLiteral("2")},
                       {QStringLiteral("totalPrices"), total},
                       {QStringLiteral("price"), total},
                       {QStringLiteral("time"), time}};
}

inline QJsonObject fundRecord(const QString &status, qint64 fen, const QString &comment)
{
    return QJsonObject{{QStringLiteral("time"), minuteText(QDateTime::currentDateTime())},
                       {QStringLiteral("type"), QStringLiteral("0")},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("price"), QString::number(fen)},
                       {QStringLiteral("comment"), comment}};
}

inline QJsonObject listData(const QJsonArray &rows)
{
    return QJsonObject{{QStringLiteral("dataList"), rows}, {QStringLiteral("count"), QString::number(rows.size())}};
}

// The page of `rows` (newest first) that `request` asks for, ten a page as the sample server sends
// them; a page past the last is empty.
inline constexpr int kRowsAPage = 10;
inline int pageOf(const RecordedRequest &request)
{
    return std::max(1, request.arguments().value(QStringLiteral("page"), QStringLiteral("1")).toInt());
}
inline QJsonObject listPage(const QJsonArray &rows, const RecordedRequest &request)
{
    QJsonArray page;
    for (qsizetype i = qsizetype(pageOf(request) - 1) * kRowsAPage; i < rows.size() && page.size() < kRowsAPage; ++i)
        page.append(rows.at(i));
    return QJsonObject{{QStringLiteral("dataList"), page}, {QStringLiteral("count"), QString::number(rows.size())}};
}

// The reads a money page and its looks make: the bound card, the user's balance and a page of the
// orders or fund records. Anything else is the caller's to answer.
inline std::optional<Reply> readAnswer(const RecordedRequest &request, const QJsonObject &card, const QString &balance,
                                       const QJsonArray &orders = {}, const QJsonArray &records = {})
{
    const QString &endpoint = request.endpoint;
    if (endpoint == QLatin1String("getBoundBankCard"))
        return Reply::ok(card);
    if (endpoint == QLatin1String("getUserInfo"))
        return Reply::ok(QJsonObject{{QStringLiteral("balance"), balance}});
    if (endpoint == QLatin1String("getMyPosts"))
        return Reply::ok(listPage(orders, request));
    if (endpoint == QLatin1String("getTopUpListForUser"))
        return Reply::ok(listPage(records, request));
    return std::nullopt;
}

// How the server meets the first money request of a test; later ones it carries out and answers at once.
enum class Stall {
    CarriesOutAtOnce,    // carries it out on arrival; its answer is held past the client's deadline
    CarriesOutLate,      // holds it, answers the first look's reads, then carries it out whatever
    DropsForAGoneSender, // holds it, answers the first look's reads, then carries it out only for a sender still there
    DoneAndDropped,      // carries it out on arrival, then its connection drops without an answer
    UndoneAndDropped,    // reads it whole, then its connection drops before the server did anything
    CarriesOutAfterTheLooks, // holds it while both looks find nothing, then carries it out once the test lets it go
};
// What another device does to the account while the first money request is carried out (or dropped).
enum class Meanwhile { Nothing, Credit, DebitOfTheAmount, DebitOfAnotherAmount, DealOfTheSameStoreAndTotal };
// What the server holds before the money request: nothing of note, an order or a fund record just like the one it makes.
enum class Known { Nothing, IdenticalOrder, IdenticalOrderInTheServersLaterClock, IdenticalWithdrawal };

// The signed-in user's money as a server keeps it: balance, newest orders and fund records
// (newest first), and how many money requests it carried out. Read and changed on the server's
// threads; shared with its handler, which may outlive the test by a moment.
struct Holdings
{
    std::mutex mutex;
    std::condition_variable changed;
    qint64 balance = 12850;
    QJsonArray orders;
    QJsonArray records;
    int moves = 0;
    int orderNumber = 0;
    Stall stall = Stall::CarriesOutAtOnce;
    Meanwhile meanwhile = Meanwhile::Nothing;
    // The list the check reads with the balance: "getMyPosts" or "getTopUpListForUser".
    QString listEndpoint;
    // From the first money request on: reads of the user and of the list since it came.
    bool stalled = false;
    bool resolved = false;
    int userReads = 0;
    int listReads = 0;
    // How many held answers had lost their client when the first look's first read came.
    std::optional<int> goneAtFirstLook;
    bool secondLookHeld = false;

    // How many money requests it carried out so far.
    int movesMade()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return moves;
    }
    // With the lock held.
    void carryOut(const RecordedRequest &request)
    {
        ++moves;
        if (request.endpoint == QLatin1String("withDraw")) {
            const qint64 fen = request.form.value(QStringLiteral("amount")).toLongLong();
            balance -= fen;
            records.prepend(fundRecord(QStringLiteral("提现"), -fen, QStringLiteral("提现至中国农业银行(尾号8903)")));
            return;
        }
        const qint64 fen = request.form.value(QStringLiteral("totalFee")).toLongLong();
        balance -= fen;
        // Treasure shares make no order: the balance's record of them is all they leave.
        if (request.endpoint == QLatin1String("postPayForIndiana")) {
            records.prepend(fundRecord(QStringLiteral("余额支付"), -fen, QStringLiteral("一元夺宝")));
            return;
        }
        orders.prepend(storeOrder(QStringLiteral("20261216%1").arg(++orderNumber, 8, 10, QLatin1Char('0')), minuteText(QDateTime::currentDateTime()),
                                  StringUtil::yuanTextFromFen(fen)));
        records.prepend(fundRecord(QStringLiteral("余额支付"), -fen, QStringLiteral("老沂蒙火锅")));
    }
    // With the lock held.
    void otherDevice(qint64 amount)
    {
        switch (meanwhile) {
        case Meanwhile::Nothing:
            return;
        case Meanwhile::Credit:
            balance += 5000;
            records.prepend(fundRecord(QStringLiteral("退款"), 5000, QStringLiteral("双人套餐退款至余额")));
            return;
        case Meanwhile::DebitOfTheAmount:
            balance -= amount;
            records.prepend(fundRecord(QStringLiteral("余额支付"), -amount, QStringLiteral("花语鲜花店")));
            return;
        case Meanwhile::DebitOfAnotherAmount:
            balance -= 6800;
            records.prepend(fundRecord(QStringLiteral("余额支付"), -6800, QStringLiteral("花语鲜花店")));
            return;
        case Meanwhile::DealOfTheSameStoreAndTotal: {
            // Three 9.90 units of one of the store's deals: an order of its own kind.
            balance -= amount;
            QJsonObject deal = storeOrder(QStringLiteral("20261216%1").arg(++orderNumber, 8, 10, QLatin1Char('0')),
                                          minuteText(QDateTime::currentDateTime()));
            deal.insert(QStringLiteral("orderType"), QStringLiteral("1"));
            deal.insert(QStringLiteral("commodityId"), QStringLiteral("10011"));
            deal.insert(QStringLiteral("number"), QStringLiteral("3"));
            orders.prepend(deal);
            records.prepend(fundRecord(QStringLiteral("余额支付"), -amount, QStringLiteral("双人火锅套餐")));
            return;
        }
        }
    }
};

// The money request held on its way until the test lets it go; then `holdings` carries it out,
// its sender there or not (shared, so a request let go after the test still has them).
inline Reply heldThenCarriedOut(const std::shared_ptr<Holdings> &holdings, const RecordedRequest &request)
{
    return Reply::ok().heldUntilReleased().carryingOut([holdings, request](bool) {
        std::lock_guard<std::mutex> guard(holdings->mutex);
        holdings->carryOut(request);
    });
}

class LostMoneyAnswerFixture : public BankCardFixture
{
protected:
    // A sheet still up and an answer still held end with the test, before the pages go.
    void TearDown() override
    {
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->dismiss();
        server.release();
        BankCardFixture::TearDown();
    }
    // Signs `userName` in locally with its own session, as a sign-in does (no card count for "").
    static void signInAs(const QString &userName, const QString &phone, const QString &session, const QString &balance, const QString &cards)
    {
        QJsonObject user{{QStringLiteral("userName"), userName},
                         {QStringLiteral("phone"), phone},
                         {QStringLiteral("sessionId"), session},
                         {QStringLiteral("balance"), balance}};
        if (!cards.isEmpty())
            user.insert(QStringLiteral("bankCardNum"), cards);
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(user));
    }
    // A signs in with `session`.
    static void signInA(const QString &session, const QString &balance = QStringLiteral("12850"), const QString &cards = QString())
    {
        signInAs(QStringLiteral("pmq_sample"), QStringLiteral("13800138000"), session, balance, cards);
    }
    // B, another user, signs in.
    static void signInB(const QString &balance = QStringLiteral("12850"), const QString &cards = QString())
    {
        signInAs(QStringLiteral("pmq_linyi"), QStringLiteral("13605390618"), kSessionB, balance, cards);
    }
    // The signed-in user holds `balance`, which the page's own refresh confirms.
    void signInWith(const QString &balance)
    {
        signInUser(QStringLiteral("13800138000"), balance, QStringLiteral("1"));
        setUserAnswer(balance);
        server.setReply(QStringLiteral("getBoundBankCard"), Reply::ok(cardData()));
    }
    void setUserAnswer(const QString &balance)
    {
        server.setReply(QStringLiteral("getUserInfo"), Reply::ok(QJsonObject{{QStringLiteral("balance"), balance}}));
    }
    // The server answers from `holdings`: the user, the lists, the card and the money requests.
    void serve(const std::shared_ptr<Holdings> &holdings)
    {
        signInUser(QStringLiteral("13800138000"), QString::number(holdings->balance), QStringLiteral("1"));
        FakeServer *fake = &server;
        const QJsonObject card = cardData();
        server.setHandler([holdings, fake, card](const RecordedRequest &request) { return answer(holdings, *fake, card, request); });
    }
    static Reply answer(const std::shared_ptr<Holdings> &holdings, FakeServer &fake, const QJsonObject &card, const RecordedRequest &request)
    {
        Holdings &h = *holdings;
        std::unique_lock<std::mutex> lock(h.mutex);
        const QString &endpoint = request.endpoint;
        if (endpoint == QLatin1String("getBoundBankCard"))
            return Reply::ok(card);
        const bool isUser = endpoint == QLatin1String("getUserInfo");
        // A look reads its list from the first page; further pages are the same look's.
        if (endpoint == h.listEndpoint && pageOf(request) > 1)
            return Reply::ok(listPage(endpoint == QLatin1String("getMyPosts") ? h.orders : h.records, request));
        const bool isList = endpoint == h.listEndpoint;
        if (isUser || isList) {
            int look = 0;
            // A request held past both looks leaves them nothing to find: they are answered as they come.
            if (h.stalled && h.stall != Stall::CarriesOutAfterTheLooks) {
                look = isUser ? ++h.userReads : ++h.listReads;
                if (look == 1 && !h.goneAtFirstLook)
                    h.goneAtFirstLook = fake.heldClientsGone();
            }
            // The second look comes once the stalled request was carried out or dropped, and
            // waits for the test to have seen the page before it.
            if (look == 2 && isList)
                h.changed.wait_for(lock, std::chrono::seconds(5), [&] { return h.resolved; });
            const Reply reply = isUser ? Reply::ok(QJsonObject{{QStringLiteral("balance"), QString::number(h.balance)}})
                                       : Reply::ok(listPage(endpoint == QLatin1String("getMyPosts") ? h.orders : h.records, request));
            // The resumed server has answered the first look: only now does it go on with the held request.
            if (look == 1 && h.userReads >= 1 && h.listReads >= 1)
                fake.release();
            if (look == 2 && isList) {
                h.secondLookHeld = true;
                return reply.heldUntilReleased();
            }
            return reply;
        }
        const bool isMoney = endpoint == QLatin1String("withDraw") || endpoint.startsWith(QLatin1String("postPayFor"));
        if (!isMoney)
            return Reply::ok();
        const bool fromBalance = endpoint == QLatin1String("withDraw") || request.form.value(QStringLiteral("accountType")) == QLatin1String("3");
        const Reply done = fromBalance ? Reply::ok() : Reply::ok(QJsonObject{{QStringLiteral("prepay_id"), QStringLiteral("PREPAY-2")}});
        if (h.stalled) {
            if (fromBalance)
                h.carryOut(request);
            return done;
        }
        h.stalled = true;
        const qint64 amount = request.form.value(endpoint == QLatin1String("withDraw") ? QStringLiteral("amount") : QStringLiteral("totalFee")).toLongLong();
        if (h.stall == Stall::DoneAndDropped || h.stall == Stall::UndoneAndDropped) {
            if (h.stall == Stall::DoneAndDropped && fromBalance)
                h.carryOut(request);
            h.resolved = true;
            return Reply::dropped();
        }
        if (h.stall == Stall::CarriesOutAtOnce && fromBalance) {
            h.carryOut(request);
            h.otherDevice(amount);
        }
        // The held request may be let go after the test ended: it keeps what it changes.
        std::shared_ptr<Holdings> held = holdings;
        const Stall stall = h.stall;
        return Reply::ok().heldUntilReleased().carryingOut([held, stall, request, amount, fromBalance](bool senderThere) {
            std::lock_guard<std::mutex> guard(held->mutex);
            if (stall != Stall::CarriesOutAtOnce) {
                if (fromBalance && (stall == Stall::CarriesOutLate || stall == Stall::CarriesOutAfterTheLooks || senderThere))
                    held->carryOut(request);
                held->otherDevice(amount);
            }
            held->resolved = true;
            held->changed.notify_all();
        });
    }

    QVPayNowViewController *openStorePayment()
    {
        auto *page = new QVPayNowViewController(MoneyGate::running());
        page->setStoreId(kStoreId);
        page->setTotalFee(QStringLiteral("29.70"));
        page->setName(QStringLiteral("老沂蒙火锅"));
        push(page);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
        return page;
    }
    // `count` treasure shares of the current issue, one yuan each, once the page's reads are done.
    QVPayNowViewController *openShares(int count = 10)
    {
        const int refreshes = int(requestsTo(QStringLiteral("getUserInfo")).size());
        auto *page = new QVPayNowViewController(MoneyGate::running());
        page->setProductId(QStringLiteral("88"));
        page->setSeries(QStringLiteral("202612"));
        page->setAcount(QString::number(count));
        page->setTotalFee(QString::number(count));
        page->setName(QStringLiteral("一元夺宝-第202612期"));
        push(page);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), refreshes + 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
        return page;
    }
    QVWithDrawViewController *openWithdrawal()
    {
        auto *page = new QVWithDrawViewController(MoneyGate::running());
        push(page);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
        return page;
    }
    QList<RecordedRequest> moneyRequests() const
    {
        QList<RecordedRequest> found = requestsTo(QStringLiteral("withDraw"));
        found += prepareRequests();
        return found;
    }
    static QString heldBalance() { return GlobalData::sharedInstance()->selfInfo()->balance(); }
    // The page of `row`, pushed without waiting for the layer to be idle: a money request may be open.
    ViewController *openPage(MoneyPage page)
    {
        const int refreshes = int(requestsTo(QStringLiteral("getUserInfo")).size());
        ViewController *opened = nullptr;
        if (page == MoneyPage::Pay) {
            auto *pay = new QVPayNowViewController(MoneyGate::running());
            pay->setStoreId(kStoreId);
            pay->setTotalFee(QStringLiteral("29.70"));
            pay->setName(QStringLiteral("老沂蒙火锅"));
            opened = pay;
        } else {
            opened = new QVWithDrawViewController(MoneyGate::running());
        }
        push(opened);
        EXPECT_TRUE(waitForRequests(QStringLiteral("getUserInfo"), refreshes + 1));
        return opened;
    }
    static QPushButton *confirmOf(ViewController *page)
    {
        if (auto *pay = qobject_cast<QVPayNowViewController *>(page))
            return pay->confirmPayBtn();
        return static_cast<QVWithDrawViewController *>(page)->confirmBtn();
    }
    static QLabel *outcomeOf(ViewController *page)
    {
        if (auto *pay = qobject_cast<QVPayNowViewController *>(page))
            return pay->outcomeLabel();
        return static_cast<QVWithDrawViewController *>(page)->outcomeLabel();
    }
    void startMoneyRequest(ViewController *page)
    {
        if (auto *withdraw = qobject_cast<QVWithDrawViewController *>(page))
            typeInto(withdraw->withMoneyTF(), QStringLiteral("10.50"));
        tap(confirmOf(page));
    }
    // What a kill leaves of the client: what it wrote to disk. Nothing it held in memory goes on
    // (its checks, their requests and timers, its pages, the signed-in user).
    void killTheClient()
    {
        delete GlobalData::sharedInstance()->findChild<QObject *>(MoneyGate::kObjectName, Qt::FindDirectChildrenOnly);
        nav->popToRootViewController(false);
        ASSERT_TRUE(waitUntilBackAtRoot());
        GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    }
    // The client as it starts again: the gate reads what the last run left.
    static void startAgain() { MoneyGate::start(); }
    // Whether a followed money request is in the user defaults file on disk (not only in memory).
    static bool onDisk()
    {
        QFile file(UserDefaults::standard().fileName());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(AppKeys::kMoneyOutcomes.toUtf8());
    }
    void goBack()
    {
        QWidget *back = driver->findByName(QStringLiteral("navigationBackButton"));
        ASSERT_NE(back, nullptr);
        tap(back);
        ASSERT_TRUE(waitUntilBackAtRoot());
    }
};

} // namespace LostMoney
