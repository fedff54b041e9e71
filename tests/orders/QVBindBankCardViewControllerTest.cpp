/*
 * Tests the bank-card binding page against the fake server from BankCardFixture. It covers the
 * order in which fields are checked, the masked account phone, the code request and its countdown,
 * one binding request per tap, a refused binding, and what reaches the log. Each test signs a user
 * in before opening the page. open() pushes the page onto the fixture's navigation, fill() types
 * the fields, and tick() finds the countdown timer so that tests can fire it by hand instead of
 * waiting. LogCapture gathers every Qt message for as long as it lives, so a test can search the
 * text.
 */
#include "BankCardFixture.h"

#include "common/CaptchaCountdown.h"
#include "orders/QVBindBankCardViewController.h"
#include "platform/Hud.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>

#include <mutex>

namespace {

// Fixture that adds opening the page, typing its fields and reaching its countdown timer to the
// shared bank-card fixture.
class BindCardTest : public BankCardFixture
{
protected:
    QVBindBankCardViewController *open()
    {
        // Pushing the page makes it the navigation's top page, which the tests compare against to
        // see that a failed check or a refusal left the user where they were.
        auto *page = new QVBindBankCardViewController;
        push(page);
        return page;
    }
    // Types the four fields as a user would.
    void fill(QVBindBankCardViewController *page, const QString &name, const QString &id, const QString &card,
                     const QString &code)
    {
        typeInto(page->nameTF(), name);
        typeInto(page->personalIdTF(), id);
        typeInto(page->cardIdTf(), card);
        typeInto(page->codeTF(), code);
    }
    // The page's countdown tick.
    static Timer *tick(QVBindBankCardViewController *page)
    {
        // The timer is looked for as a child of the page's CaptchaCountdown child. If either is
        // missing the result is nullptr, so callers assert on it before firing.
        auto *countdown = page->findChild<CaptchaCountdown *>();
        return countdown ? countdown->findChild<Timer *>() : nullptr;
    }
};

// One row of the field-check table. The four strings are typed as they stand, and hud is the
// message the check must show.
struct FieldCase
{
    const char *name;
    const char *holder;
    const char *id;
    const char *card;
    const char *code;
    const char *hud; // nullptr: the card is sent
};

void PrintTo(const FieldCase &row, std::ostream *os)
{
    *os << row.name;
}

class FieldCheckTest : public BindCardTest, public ::testing::WithParamInterface<FieldCase>
{
};

// Taps bind once. If a message is expected, the test checks that nothing was sent and the page
// stayed on top. Otherwise it checks the exact request, the success message, the return to the
// root and the card count read back.
TEST_P(FieldCheckTest, TheFirstFailingRuleWinsAndNothingIsSent)
{
    const FieldCase &row = GetParam();
    signInUser(QStringLiteral("13800138000"), QStringLiteral("12850"), QStringLiteral("0"));
    QVBindBankCardViewController *page = open();
    fill(page, QString::fromUtf8(row.holder), QString::fromUtf8(row.id), QString::fromUtf8(row.card), QString::fromUtf8(row.code));
    tap(page->bindBtn());
    if (row.hud) {
        EXPECT_TRUE(hudShown(QString::fromUtf8(row.hud)));
        // The short wait gives a request that went out by mistake time to be recorded before the
        // emptiness check.
        QTest::qWait(30);
        EXPECT_TRUE(requestsTo(QStringLiteral("bindBankCard")).isEmpty());
        EXPECT_EQ(nav->topViewController(), page);
        return;
    }
    ASSERT_TRUE(waitForRequests(QStringLiteral("bindBankCard"), 1));
    const RecordedRequest request = requestsTo(QStringLiteral("bindBankCard")).first();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // The form must hold exactly these five keys, with the session id and the four typed values
    // unchanged.
    EXPECT_EQ(request.form, (QMap<QString, QString>{{QStringLiteral("sessionId"), kSession},
                                                    {QStringLiteral("name"), QString::fromUtf8(row.holder)},
                                                    {QStringLiteral("certifId"), QString::fromUtf8(row.id)},
                                                    {QStringLiteral("cardId"), QString::fromUtf8(row.card)},
                                                    {QStringLiteral("identifying"), QString::fromUtf8(row.code)}}));
    EXPECT_TRUE(request.query.isEmpty()) << "the card travels in the body only";
    EXPECT_TRUE(hudShown(QStringLiteral("绑定成功")));
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_EQ(bankCardNum(), QStringLiteral("1"));
}

const char *const kId = "37130219900520001X";
const char *const kGoodCard = "6222020200112347";

// In emptiesBeforeFormats the one-ideograph holder would fail its format check, yet the empty id
// is reported, so every empty check runs before any format check. emptyCodeAfterTheCard shows the
// code is checked only after the card. wrongCheckDigit differs from the good card only in its last
// digit. Ids of 15 and 18 digits pass and 16 fails; cards of 16 and 19 digits pass and 17 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldCheckTest,
    ::testing::Values(FieldCase{"emptyHolder", "", kId, kGoodCard, "246810", "请输入持卡人姓名"},
                      FieldCase{"emptyId", "张三", "", kGoodCard, "246810", "请输入身份证号码"},
                      FieldCase{"emptyCard", "张三", kId, "", "246810", "请输入银行卡号"},
                      FieldCase{"emptiesBeforeFormats", "张", "", "", "", "请输入身份证号码"},
                      FieldCase{"oneIdeograph", "张", kId, kGoodCard, "246810", "持卡人姓名格式不正确"},
                      FieldCase{"latinLetter", "张a", kId, kGoodCard, "246810", "持卡人姓名格式不正确"},
                      FieldCase{"sixteenDigitId", "张三", "3713021990052000", kGoodCard, "246810", "身份证号格式不正确"},
                      FieldCase{"seventeenDigitCard", "张三", kId, "62220202001123478", "246810", "银行卡格式不正确"},
                      FieldCase{"wrongCheckDigit", "张三", kId, "6222020200112346", "246810", "暂时不支持此类银行卡"},
                      FieldCase{"emptyCodeAfterTheCard", "张三", kId, kGoodCard, "", "请输入验证码"},
                      FieldCase{"middleDot", "阿依·古丽", kId, kGoodCard, "246810", nullptr},
                      FieldCase{"fifteenDigitId", "张三", "371302900520001", kGoodCard, "246810", nullptr},
                      FieldCase{"nineteenDigitCard", "张三", kId, "6228480012345678903", "246810", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// One row of the masking table: the account phone at sign-in, and the label text expected after
// its four-space prefix.
struct PhoneCase
{
    const char *name;
    const char *phone;
    const char *shown;
};

void PrintTo(const PhoneCase &row, std::ostream *os)
{
    *os << row.name;
}

class MaskedPhoneTest : public BindCardTest, public ::testing::WithParamInterface<PhoneCase>
{
};

TEST_P(MaskedPhoneTest, ShowsTheAccountPhoneMasked)
{
    signInUser(QString::fromUtf8(GetParam().phone), QStringLiteral("0"), QStringLiteral("0"));
    QVBindBankCardViewController *page = open();
    EXPECT_EQ(page->phoneNumLabel()->text(), QStringLiteral("    ") + QString::fromUtf8(GetParam().shown));
}

// Worked example for eightOneStar: eight digits keep the first three and last four, so one star
// replaces the single digit between them. Eleven digits get four stars. Seven digits or fewer, and
// an empty phone, are shown unchanged.
INSTANTIATE_TEST_SUITE_P(Table, MaskedPhoneTest,
                         ::testing::Values(PhoneCase{"elevenDigits", "13800138000", "138****8000"},
                                           PhoneCase{"sevenKeepsAll", "1380013", "1380013"},
                                           PhoneCase{"eightOneStar", "13800138", "138*0138"},
                                           PhoneCase{"sixUnchanged", "138001", "138001"},
                                           PhoneCase{"noPhone", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The code request needs none of the four fields filled. It must be a GET carrying the session and
// the full, unmasked mobile.
TEST_F(BindCardTest, TheCodeGoesToTheUnmaskedAccountPhoneWithNoFieldChecked)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    QVBindBankCardViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("绑定银行卡"));
    for (QLineEdit *field : {page->nameTF(), page->personalIdTF(), page->cardIdTf(), page->codeTF()})
        EXPECT_EQ(field->textMargins().left(), 15) << field->objectName().toStdString();
    tap(page->getCodeBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    // value(0) yields a default request when none was recorded, so a missing request fails the
    // expectations instead of crashing the test.
    const RecordedRequest request = requestsTo(QStringLiteral("getCheckCode4ChgMobile")).value(0);
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.arguments(), (QMap<QString, QString>{{QStringLiteral("sessionId"), kSession},
                                                           {QStringLiteral("mobile"), QStringLiteral("13800138000")}}));
}

TEST_F(BindCardTest, ARefusedCodeRequestStartsNoCountdown)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    // An envelope whose code is "1" is a refusal. Its message is shown, and the countdown must
    // stay at 0 with no success message.
    server.setReply(QStringLiteral("getCheckCode4ChgMobile"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("发送过于频繁")));
    QVBindBankCardViewController *page = open();
    tap(page->getCodeBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("发送过于频繁")));
    QTest::qWait(30);
    EXPECT_EQ(page->captchaDownTime(), 0);
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("验证码发送成功")));
}

// The tick is fired by hand: under the large time scale it never fires by itself.
TEST_F(BindCardTest, TheCountdownRunsFromTheFirstTickAndRestartsOnANewCode)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    // The scale is raised only around opening the page, where its tick is created. Later requests
    // in the test run at the fixture's kTimeScale.
    Timer::setTimeScale(1000.0);
    QVBindBankCardViewController *page = open();
    Timer::setTimeScale(kTimeScale);
    QPointer<Timer> timer = tick(page);
    ASSERT_NE(timer, nullptr);
    QPushButton *button = page->getCodeBtn();
    // A tick fired before any code was requested leaves the button on its idle title and enabled.
    timer->fire();
    EXPECT_EQ(button->text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(button->isEnabled());

    tap(button);
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    // Success sets the countdown to 60, but the button is only disabled by the first tick.
    EXPECT_EQ(page->captchaDownTime(), 60);
    EXPECT_TRUE(button->isEnabled()) << "disabled only from the first tick";
    QStringList titles;
    bool restarted = false;
    for (int i = 0; i < 60; ++i) {
        timer->fire();
        titles << button->text();
        EXPECT_FALSE(button->isEnabled()) << "tick " << i + 1;
        // Worked trace: at the 30th tick (i is 29, title "00:30") a second code is requested. The
        // next fire shows "00:59", titles restarts with it, and i is set to 0. The loop then runs
        // i from 1 to 59, adding 59 titles down to "00:00", 60 in all. restarted keeps this from
        // happening again when i reaches 29 a second time.
        if (i == 29 && !restarted) {
            restarted = true;
            Hud::clearShownTexts();
            page->getCodeAction();
            ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
            timer->fire();
            EXPECT_EQ(button->text(), QStringLiteral("00:59")) << "a second code restarts at 60";
            titles.clear();
            titles << button->text();
            i = 0;
        }
    }
    EXPECT_EQ(titles.first(), QStringLiteral("00:59"));
    EXPECT_EQ(titles.at(1), QStringLiteral("00:58"));
    EXPECT_EQ(titles.last(), QStringLiteral("00:00"));
    // One tick past "00:00" returns the button to its idle title and enables it.
    timer->fire();
    EXPECT_EQ(button->text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(BindCardTest, ScreenshotDuringTheCountdown)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    Timer::setTimeScale(1000.0);
    QVBindBankCardViewController *page = open();
    Timer::setTimeScale(kTimeScale);
    fill(page, QStringLiteral("张三"), QString::fromUtf8(kId), QString::fromUtf8(kGoodCard), QString());
    tap(page->getCodeBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    // Thirteen ticks from 60 leave 47, shown as "00:47".
    for (int i = 0; i < 13; ++i)
        tick(page)->fire();
    EXPECT_EQ(page->getCodeBtn()->text(), QStringLiteral("00:47"));
    // Focus moves off the fields before the screenshot is taken.
    page->view()->setFocus();
    ASSERT_FALSE(driver->screenshot(QStringLiteral("bind-card-countdown")).isEmpty());
}

// The tick belongs to the page: once the page is gone, so is the tick.
TEST_F(BindCardTest, NoTickOutlivesThePage)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    QPointer<QVBindBankCardViewController> page = open();
    QPointer<Timer> timer = tick(page);
    ASSERT_NE(timer, nullptr);
    tap(page->getCodeBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    EXPECT_TRUE(page->isTicking());
    // The page is popped without animation. Its timer must be stopped at once, or already gone,
    // and both objects must be deleted within the wait.
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilBackAtRoot());
    EXPECT_TRUE(!timer || !timer->isValid()) << "closing the page stops its tick";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page && !timer; }, 3000)) << "the page and its tick go together";
}

// However the page goes (here torn down with its window, never closed), its tick goes with it.
TEST_F(BindCardTest, APageDestroyedWhileCountingTakesItsTickAlong)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    auto *page = new QVBindBankCardViewController;
    // Reading view() builds the page, so its countdown and tick exist without the page ever being
    // pushed.
    static_cast<void>(page->view());
    QPointer<Timer> timer = tick(page);
    ASSERT_NE(timer, nullptr);
    // Called directly, as a successful code answer would be; one fire then takes the countdown
    // from 60 to 59.
    page->codeNetSucess();
    timer->fire();
    ASSERT_EQ(page->captchaDownTime(), 59);
    // Deleting the page must delete its timer too, which turns the QPointer null.
    delete page;
    EXPECT_TRUE(timer.isNull());
}

TEST_F(BindCardTest, TheReturnKeyWalksTheFieldsAndBindsOnTheCode)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    QVBindBankCardViewController *page = open();
    typeInto(page->nameTF(), QStringLiteral("张三"));
    // Return on each field moves focus to the next one, and Return on the code field submits the
    // binding.
    QTest::keyClick(page->nameTF(), Qt::Key_Return);
    EXPECT_TRUE(page->personalIdTF()->hasFocus());
    QTest::keyClicks(page->personalIdTF(), QString::fromUtf8(kId));
    QTest::keyClick(page->personalIdTF(), Qt::Key_Return);
    EXPECT_TRUE(page->cardIdTf()->hasFocus());
    QTest::keyClicks(page->cardIdTf(), QString::fromUtf8(kGoodCard));
    QTest::keyClick(page->cardIdTf(), Qt::Key_Return);
    EXPECT_TRUE(page->codeTF()->hasFocus());
    QTest::keyClicks(page->codeTF(), kCode);
    QTest::keyClick(page->codeTF(), Qt::Key_Return);
    ASSERT_TRUE(waitForRequests(QStringLiteral("bindBankCard"), 1));
    EXPECT_EQ(requestsTo(QStringLiteral("bindBankCard")).first().form.value(QStringLiteral("identifying")), kCode);
}

// A second tap while the binding runs would stop a request the server may already have done.
TEST_F(BindCardTest, OneTapOneBindingRequest)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    // The held answer keeps the binding in flight until release(), so the second tap and the
    // Return key both land while it is open.
    server.setReply(QStringLiteral("bindBankCard"), FakeServer::Reply::ok().heldUntilReleased());
    QVBindBankCardViewController *page = open();
    fill(page, QStringLiteral("张三"), QString::fromUtf8(kId), QString::fromUtf8(kGoodCard), kCode);
    // The held answer must not meet the request's time-out, which the fast test time would shorten.
    Timer::setTimeScale(1.0);
    tap(page->bindBtn());
    ASSERT_TRUE(waitForRequests(QStringLiteral("bindBankCard"), 1));
    tap(page->bindBtn());
    QTest::keyClick(page->codeTF(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_EQ(requestsTo(QStringLiteral("bindBankCard")).size(), 1);
    server.release();
    EXPECT_TRUE(hudShown(QStringLiteral("绑定成功")));
    EXPECT_TRUE(waitUntilBackAtRoot());
    EXPECT_EQ(requestsTo(QStringLiteral("bindBankCard")).size(), 1);
    // Exactly one success message, so the extra tap and the Return key produced no second outcome.
    EXPECT_EQ(Hud::shownTexts().count(QStringLiteral("绑定成功")), 1);
}

TEST_F(BindCardTest, ARefusedBindingKeepsThePageAndTheFields)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    // The refusal must leave the page on top with the typed card still in place and the count
    // still "0", and a later tap must send a second request.
    server.setReply(QStringLiteral("bindBankCard"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("验证码错误")));
    QVBindBankCardViewController *page = open();
    fill(page, QStringLiteral("张三"), QString::fromUtf8(kId), QString::fromUtf8(kGoodCard), kCode);
    tap(page->bindBtn());
    EXPECT_TRUE(hudShown(QStringLiteral("验证码错误")));
    QTest::qWait(30);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->cardIdTf()->text(), QString::fromUtf8(kGoodCard));
    EXPECT_EQ(bankCardNum(), QStringLiteral("0"));
    tap(page->bindBtn());
    EXPECT_TRUE(waitForRequests(QStringLiteral("bindBankCard"), 2)) << "after a refusal the user may try again";
}

// Everything the request layer logs, at every level.
class LogCapture
{
public:
    // s_capture is set before the handler is installed, so no message arrives without a place to
    // go. The filter rule turns on debug output for every category. s_capture is a single static,
    // so only one capture works at a time.
    LogCapture()
    {
        s_capture = this;
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        // Restores the previous handler and clears the filter rules before s_capture is reset, so
        // no message reaches a capture that is being destroyed.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_capture = nullptr;
    }
    QString text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    // Messages that arrive with no live capture are dropped. The mutex guards m_lines because a
    // message handler may be called from any thread.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (LogCapture *capture = s_capture) {
            std::lock_guard<std::mutex> lock(capture->m_mutex);
            capture->m_lines << message;
        }
    }
    static inline LogCapture *s_capture = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

TEST_F(BindCardTest, TheCardIdHolderAndCodeNeverReachTheLog)
{
    signInUser(QStringLiteral("13800138000"), QStringLiteral("0"), QStringLiteral("0"));
    // The capture starts before the page opens, so every request the test makes is logged into it.
    LogCapture log;
    QVBindBankCardViewController *page = open();
    tap(page->getCodeBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("验证码发送成功")));
    fill(page, QStringLiteral("张三"), QString::fromUtf8(kId), QString::fromUtf8(kGoodCard), kCode);
    tap(page->bindBtn());
    ASSERT_TRUE(hudShown(QStringLiteral("绑定成功")));
    ASSERT_TRUE(waitUntilBackAtRoot());
    const QString logged = log.text();
    EXPECT_TRUE(logged.contains(QStringLiteral("bindBankCard"))) << "the requests are logged";
    // The log must name the request, yet hold none of the typed holder, id, card or code, nor the
    // session id, nor the percent-escaped string in the list.
    for (const QString &secret : {QStringLiteral("张三"), QString::fromUtf8(kId), QString::fromUtf8(kGoodCard), kCode, kSession,
                                  QStringLiteral("%E5%BC%A0")})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

} // namespace
