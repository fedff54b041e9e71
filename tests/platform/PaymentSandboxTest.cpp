// The payment stand-ins with the local sandbox set: each shows its own sheet, reports the
// choice to the sandbox and reopens the app with the result the sandbox settled.
#include "platform/ActionSheet.h"
#include "platform/AlipayService.h"
#include "platform/AppSettings.h"
#include "platform/Hud.h"
#include "platform/PaymentSandbox.h"
#include "platform/ReturnUrlChannel.h"
#include "platform/Timer.h"
#include "platform/UnionPayService.h"
#include "platform/WeChatApi.h"
#include "platform/Window.h"
#include "support/FakeServer.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// All three payment services are shared singletons, so SetUp and TearDown both reset them to keep
// tests independent.
class PaymentSandboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AlipayService::shared().reset();
        WeChatApi::shared().reset();
        UnionPayService::shared().reset();
        // The sandbox URL points over plain http at the local FakeServer port, and the first
        // setting allows plain http; the last test shows that without it the sandbox is disabled.
        AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
        AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        // Every URL the services hand back to the app is stored here with its source application.
        ReturnUrlChannel::shared().setReceiver([this](const QUrl &url, const QString &source) { returned << qMakePair(url, source); });
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Open sheets are dismissed before the window goes.
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->dismiss();
        window.reset();
        // LostNoticeTest changes the time scale, so it is put back here for the tests that follow.
        Timer::setTimeScale(1.0);
        Hud::hide();
        // The receiver captures `this`, so it must be detached before the fixture is destroyed;
        // reload() discards the settings written in SetUp.
        ReturnUrlChannel::shared().setReceiver(nullptr);
        AppSettings::shared().reload();
        AlipayService::shared().reset();
        WeChatApi::shared().reset();
        UnionPayService::shared().reset();
    }

    // Taps a button of the sheet on screen (its index among the buttons, the cancel one last).
    void choose(int index)
    {
        // The sheet appears asynchronously after the pay call, so the helper waits up to 2 seconds
        // for it.
        ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 2000));
        ActionSheet *sheet = ActionSheet::topSheet();
        QPushButton *button = sheet->button(index);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QUrl waitForReturn()
    {
        // Gives an empty QUrl after 3 seconds without a return; only the first returned URL is
        // read.
        if (!QTest::qWaitFor([this] { return !returned.isEmpty(); }, 3000))
            return QUrl();
        return returned.first().first;
    }
    static QString item(const QUrl &url, const char *key) { return QUrlQuery(url).queryItemValue(QString::fromLatin1(key)); }
    // The payment a channel's return URL names, read as the app reads it.
    static QString paymentNamedBy(const QString &channel, const QUrl &url)
    {
        // Each channel's service parses its own URL; any channel other than alipay or wechat is
        // read as a union pay result.
        if (channel == QLatin1String("alipay"))
            return AlipayService::tradeNumberOf(AlipayService::resultFromUrl(url).value(QStringLiteral("result")).toString());
        if (channel == QLatin1String("wechat")) {
            QString named;
            NamedResponse delegate(named);
            // The WeChat API reports through a delegate, which copies the prepay id into `named`.
            WeChatApi::shared().handleOpenUrl(url, &delegate);
            return named;
        }
        QString named;
        UnionPayService::shared().handlePaymentResult(
            url, [&](const QString &, const QVariantMap &data) { named = UnionPayService::transactionNumberOf(data); });
        return named;
    }
    // Keeps the prepay id a WeChat answer names.
    struct NamedResponse : WeChatApiDelegate
    {
        // Holds a reference to the caller's string, so it is only used inside the scope that owns
        // that string.
        explicit NamedResponse(QString &named)
            : named(named)
        {
        }
        void onReq(const QUrl &) override {}
        void onResp(const WeChatResponse &response) override { named = response.prepayId; }
        QString &named;
    };

    // Records each request the sandbox receives and answers with the reply the test sets.
    FakeServer server;
    std::unique_ptr<Window> window;
    QList<QPair<QUrl, QString>> returned;
};

TEST_F(PaymentSandboxTest, AlipayShowsItsOwnSheetAndReturnsWhatTheSandboxSettled)
{
    server.setDefaultReply(FakeServer::Reply::ok());
    AlipayService::shared().payOrder(QStringLiteral("out_trade_no=\"P1\"&sign=\"s\""), QStringLiteral("pppmmmqqq"), {});
    ASSERT_TRUE(QTest::qWaitFor([] { return ActionSheet::topSheet() != nullptr; }, 2000));
    const QString title = ActionSheet::topSheet()->title();
    EXPECT_TRUE(title.contains(QStringLiteral("支付宝")) && title.contains(QStringLiteral("模拟"))) << title.toStdString();
    // The title ends with the out_trade_no value taken from the order string, here P1.
    EXPECT_TRUE(title.endsWith(QStringLiteral("支付单 P1"))) << "named by its trade number: " << title.toStdString();
    EXPECT_EQ(ActionSheet::topSheet()->buttonTitles(),
              QStringList({QStringLiteral("模拟支付成功"), QStringLiteral("模拟支付失败"), QStringLiteral("取消支付")}));
    EXPECT_TRUE(returned.isEmpty()) << "nothing comes back before the user chose";
    choose(0);
    const QUrl url = waitForReturn();
    EXPECT_EQ(url.host(), QStringLiteral("safepay"));
    EXPECT_EQ(item(url, "resultStatus"), QStringLiteral("9000"));
    EXPECT_EQ(returned.first().second, AlipayService::kSourceApplication);
    // The notice names the whole order string as prepay_id, together with the channel and the
    // choice.
    const RecordedRequest notify = server.lastRequest();
    EXPECT_EQ(notify.method, QStringLiteral("POST"));
    EXPECT_EQ(notify.path, QStringLiteral("/sandbox/pay/notify"));
    EXPECT_EQ(notify.form, (QMap<QString, QString>{{QStringLiteral("channel"), QStringLiteral("alipay")},
                                                   {QStringLiteral("prepay_id"), QStringLiteral("out_trade_no=\"P1\"&sign=\"s\"")},
                                                   {QStringLiteral("result"), QStringLiteral("success")}}));
}

// One choice on a sheet, what the sandbox answers and the result that comes back.
struct ChoiceCase
{
    const char *name;
    const char *channel;
    int button;
    bool sandboxAccepts;
    const char *sent;
    const char *result;
    // How the sandbox says it settled the payment ("" for an answer without a state).
    const char *state = "";
};

class PaymentSandboxChoiceTest : public PaymentSandboxTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(PaymentSandboxChoiceTest, TheChoiceIsReportedAndComesBack)
{
    const ChoiceCase &c = GetParam();
    // An empty state gives an ok reply with an empty JSON object.
    const QJsonObject settled = *c.state ? QJsonObject{{QStringLiteral("state"), QString::fromLatin1(c.state)}} : QJsonObject();
    server.setDefaultReply(c.sandboxAccepts ? FakeServer::Reply::ok(settled)
                                            : FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("支付单已处理")));
    // Used only by the union pay call, which takes a presenting object.
    QObject presenter;
    const QString channel = QString::fromLatin1(c.channel);
    if (channel == QLatin1String("alipay")) {
        AlipayService::shared().payOrder(QStringLiteral("out_trade_no=\"T2016\"&sign=\"s\""), QStringLiteral("pppmmmqqq"), {});
    } else if (channel == QLatin1String("wechat")) {
        ASSERT_TRUE(WeChatApi::shared().registerApp(QStringLiteral("wxsample"), QStringLiteral("pmq")));
        WeChatPayRequest request;
        request.prepayId = QStringLiteral("wx2016");
        request.sign = QStringLiteral("abc");
        ASSERT_TRUE(WeChatApi::shared().sendPayRequest(request));
    } else {
        ASSERT_TRUE(UnionPayService::shared().startPay(QStringLiteral("201609010001"), QStringLiteral("pppmmmqqq"), QStringLiteral("00"), &presenter));
    }
    choose(c.button);
    const QUrl url = waitForReturn();
    ASSERT_FALSE(url.isEmpty());
    // Each channel puts its result under its own query key.
    const QString key = channel == QLatin1String("alipay") ? QStringLiteral("resultStatus")
        : channel == QLatin1String("wechat")               ? QStringLiteral("ret")
                                                           : QStringLiteral("code");
    EXPECT_EQ(QUrlQuery(url).queryItemValue(key), QString::fromLatin1(c.result));
    EXPECT_EQ(paymentNamedBy(channel, url), channel == QLatin1String("alipay") ? QStringLiteral("T2016")
                                              : channel == QLatin1String("wechat") ? QStringLiteral("wx2016")
                                                                                   : QStringLiteral("201609010001"))
        << "the result names another payment than the sheet's: " << url.toString().toStdString();
    // Each choice, cancel included, sends exactly one notice.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().form.value(QStringLiteral("result")), QString::fromLatin1(c.sent));
    EXPECT_EQ(server.lastRequest().form.value(QStringLiteral("channel")), channel);
    if (channel == QLatin1String("wechat")) {
        EXPECT_EQ(server.lastRequest().form.value(QStringLiteral("sign")), QStringLiteral("abc"));
        EXPECT_EQ(server.lastRequest().form.value(QStringLiteral("prepayid")), QStringLiteral("wx2016"));
    }
}

// The rows show that the sandbox's answer can override the choice: an accepted success that the
// sandbox settled as "closed" returns 4000, the same code as a chosen failure, while "paid" keeps
// 9000, and a refused WeChat success returns -1.
INSTANTIATE_TEST_SUITE_P(
    Table, PaymentSandboxChoiceTest,
    ::testing::Values(ChoiceCase{"alipaySuccess", "alipay", 0, true, "success", "9000"},
                      ChoiceCase{"alipaySuccessRefused", "alipay", 0, false, "success", "4000"},
                      ChoiceCase{"alipaySuccessSettledClosed", "alipay", 0, true, "success", "4000", "closed"},
                      ChoiceCase{"alipaySuccessSettledPaid", "alipay", 0, true, "success", "9000", "paid"},
                      ChoiceCase{"alipayFailure", "alipay", 1, true, "fail", "4000"},
                      ChoiceCase{"alipayCancel", "alipay", 2, true, "cancel", "6001"},
                      ChoiceCase{"wechatSuccess", "wechat", 0, true, "success", "0"},
                      ChoiceCase{"wechatSuccessRefused", "wechat", 0, false, "success", "-1"},
                      ChoiceCase{"wechatCancel", "wechat", 2, true, "cancel", "-2"},
                      ChoiceCase{"unionpaySuccess", "unionpay", 0, true, "success", "success"},
                      ChoiceCase{"unionpayFailure", "unionpay", 1, true, "fail", "fail"},
                      ChoiceCase{"unionpayCancel", "unionpay", 2, false, "cancel", "cancel"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaymentSandboxTest, ASandboxThatCannotBeReachedFailsTheSuccess)
{
    // With a base URL that refuses connections, the notice fails, and the reported success comes
    // back as 4000.
    AppSettings::shared().setValue(AppSettings::kPaymentSandboxUrl, FakeServer::refusedBaseUrl());
    AlipayService::shared().payOrder(QStringLiteral("order"), QStringLiteral("pppmmmqqq"), {});
    choose(0);
    EXPECT_EQ(item(waitForReturn(), "resultStatus"), QStringLiteral("4000"));
}

// A success reported whose answer never came may have been settled all the same: the stand-in
// reopens the app with no result it does not have, and the sandbox says the outcome is unknown.
struct LostNoticeCase
{
    const char *name;
    FakeServer::Reply reply;
    double timeScale;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const LostNoticeCase &row, std::ostream *os)
{
    *os << row.name;
}

TEST_F(PaymentSandboxTest, TheNoticeEndingHidesItsOwnSpinnerOnly)
{
    // A held reply keeps the notice waiting until release() is called.
    server.setDefaultReply(FakeServer::Reply::ok().heldUntilReleased());
    AlipayService::shared().payOrder(QStringLiteral("out_trade_no=\"P8\""), QStringLiteral("pppmmmqqq"), {});
    choose(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 3000));
    // Shown while the notice is out, e.g. by the page of a user who signed in meanwhile.
    const QString since = QStringLiteral("上一笔支付的结果正在查询,请稍候…");
    Hud::showText(since);
    server.release();
    waitForReturn();
    // Ending the notice must not hide a HUD text that other code showed while the notice was
    // pending.
    EXPECT_EQ(Hud::currentText(), since);
}

class LostNoticeTest : public PaymentSandboxTest, public ::testing::WithParamInterface<LostNoticeCase>
{
};

TEST_P(LostNoticeTest, TheNoticeGoesOnceAndItsOutcomeIsUnknown)
{
    const LostNoticeCase &row = GetParam();
    server.setDefaultReply(row.reply);
    Timer::setTimeScale(row.timeScale);
    QList<QPair<QString, PaymentSandbox::Outcome>> ended;
    QStringList sent;
    QObject context;
    // The connections are tied to `context`, so they end with the test and never write to its
    // locals afterwards.
    QObject::connect(&PaymentSandbox::shared(), &PaymentSandbox::noticeSent, &context, [&](const QString &id) { sent << id; });
    QObject::connect(&PaymentSandbox::shared(), &PaymentSandbox::noticeEnded, &context,
                     [&](const QString &id, PaymentSandbox::Outcome outcome) { ended << qMakePair(id, outcome); });
    QStringList warnings;
    // The message handler is a plain function pointer and cannot capture, so this static pointer
    // carries the warnings list into it.
    static QStringList *seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg && seen)
            seen->append(text);
    });
    AlipayService::shared().payOrder(QStringLiteral("out_trade_no=\"P7\""), QStringLiteral("pppmmmqqq"), {});
    choose(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return Hud::isVisible(); }, 2000));
    EXPECT_EQ(Hud::currentText(), QStringLiteral("正在通知模拟收银台…"));
    EXPECT_EQ(sent, QStringList{QStringLiteral("out_trade_no=\"P7\"")});
    const bool over = QTest::qWaitFor([&] { return !ended.isEmpty(); }, 8000);
    // The old handler is restored and the pointer cleared before the ASSERT below, which would
    // otherwise return with the handler still pointing at a dead list.
    qInstallMessageHandler(previous);
    seen = nullptr;
    ASSERT_TRUE(over) << "the notice outlived its deadline";
    EXPECT_EQ(ended.first().second, PaymentSandbox::Outcome::Unknown);
    EXPECT_FALSE(Hud::isVisible());
    // Waits 300 ms more so that a late return URL or a resent notice would still be caught.
    QTest::qWait(300);
    EXPECT_TRUE(returned.isEmpty()) << "a result the stand-in does not have came back";
    EXPECT_EQ(server.requestCount(), 1) << "the transport sent the notice again by itself";
    for (const QString &warning : warnings)
        EXPECT_FALSE(warning.contains(QStringLiteral("device not open"))) << warning.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LostNoticeTest,
    ::testing::Values(
        // Never silent for long, never done: only a deadline counted from sending ends the notice
        // (the ten seconds become the deadline's floor of one second).
        LostNoticeCase{"neverFinished", FakeServer::Reply::ok().trickled(50), 0.03},
        // Read whole, then the connection closes without a byte of answer.
        LostNoticeCase{"connectionDropped", FakeServer::Reply::dropped(), 1.0},
        // An answer that is not the sandbox's.
        LostNoticeCase{"notJson", FakeServer::Reply::raw("<html>busy</html>"), 1.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaymentSandboxTest, APlainHttpSandboxNeedsTheSwitch)
{
    // An empty value turns plain http off, and the sandbox URL is plain http, so the sandbox is
    // disabled.
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QString());
    EXPECT_FALSE(PaymentSandbox::isEnabled());
    EXPECT_TRUE(PaymentSandbox::notifyUrl().isEmpty());
    AlipayService::shared().payOrder(QStringLiteral("order"), QStringLiteral("pppmmmqqq"), {});
    // With the sandbox off, Alipay returns 9000 at once without showing a sheet.
    EXPECT_EQ(item(waitForReturn(), "resultStatus"), QStringLiteral("9000")) << "the scripted result, no sheet";
    EXPECT_EQ(ActionSheet::topSheet(), nullptr);
}

} // namespace
