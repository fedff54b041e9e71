// The feedback form: its editing rules (200 UTF-16 units, return closes the keyboard, the
// placeholder), the checks before sending, the request with and without a contact, one request
// per feedback, and the whole road to the sample server.
#include "UserCentreFixture.h"

#include "support/FreshClient.h"

#include "SampleServer.h"
#include "FeedbackRoutes.h"

#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/FeedbackNetApi.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "usercentre/FeedbackView.h"
#include "usercentre/FeedbackViewController.h"
#include "usercentre/MoreView.h"
#include "usercentre/MoreViewController.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// This fixture signs nobody in. Tests that need a user call signIn themselves, and the signed-out
// test relies on that.
class FeedbackTest : public UserCentreFixture
{
protected:
    FeedbackViewController *open()
    {
        auto *page = new FeedbackViewController;
        push(page);
        return page;
    }

    // Counts only postFeedback requests, so page refreshes or other calls do not disturb the
    // one-request checks.
    int feedbackRequests() const
    {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.endpoint == QLatin1String("postFeedback") ? 1 : 0;
        return count;
    }
};

// The initial text is inserted first. Then replaceRange(location, length, replacement) is expected
// to return allowed, and placeholderShown is the expected visibility of the background text view
// afterwards.
struct EditCase
{
    const char *name;
    QString initial;
    int location;
    int length;
    QString replacement;
    bool allowed;
    bool placeholderShown;
};

class FeedbackEditTest : public FeedbackTest, public ::testing::WithParamInterface<EditCase>
{
};

} // namespace

// The view fills the screen below the status bar and a 44-point bar. The two box heights are fixed
// at 177.5 and 42.5. Focus reaches the text view after the push, so the test waits up to 3 s for
// it.
TEST_F(FeedbackTest, TheFormOpensWithTheKeyboardOnTheText)
{
    FeedbackViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("意见反馈"));
    FeedbackView *v = page->feedbackView();
    const int W = Screen::width();
    EXPECT_EQ(v->geometry(), QRect(0, 0, W, Screen::height() - Screen::statusBarHeight() - 44));
    EXPECT_DOUBLE_EQ(v->tvHeight(), 177.5);
    EXPECT_DOUBLE_EQ(v->tfHeight(), 42.5);
    ASSERT_TRUE(QTest::qWaitFor([v] { return v->feedbackTV()->isFirstResponder(); }, 3000));
    EXPECT_TRUE(v->backgroundTV()->isVisible());
    EXPECT_EQ(v->backgroundTV()->text(), FeedbackView::kPlaceholder);
    EXPECT_EQ(v->contactWay()->placeholderText(), QStringLiteral("请输入您的联系方式（选填）"));
    EXPECT_TRUE(driver->isShown(QStringLiteral("提交")));
    screenshot(QStringLiteral("feedback-form"));
}

// The expected text is built from the text before the edit. An allowed edit is applied with
// QString::replace at the same location and length; a refused edit must leave the text exactly as
// it was, not cut short.
TEST_P(FeedbackEditTest, TheTextFollowsTheEditingRules)
{
    const EditCase &c = GetParam();
    FeedbackViewController *page = open();
    FeedbackView *v = page->feedbackView();
    TextView *text = v->feedbackTV();
    // An empty initial means the edit starts on an empty text view, as the paste and placeholder
    // cases need.
    if (!c.initial.isEmpty()) {
        ASSERT_TRUE(text->replaceRange(0, 0, c.initial));
    }
    const QString before = text->text();
    EXPECT_EQ(text->replaceRange(c.location, c.length, c.replacement), c.allowed);
    const QString after = c.allowed ? QString(before).replace(c.location, c.length, c.replacement) : before;
    EXPECT_EQ(text->text(), after);
    EXPECT_EQ(v->backgroundTV()->isVisible(), c.placeholderShown);
}

// The limit of 200 UTF-16 units applies to the text after the edit. 199 plus "b" makes 200 and is
// allowed, while 200 plus "b" makes 201 and is refused. Swapping 2 of 200 units for two Chinese
// characters stays at 200. A 201-character paste is refused outright, not cut to 200. The
// placeholder shows only when the text ends up empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, FeedbackEditTest,
    ::testing::Values(EditCase{"Exactly200Accepted", QString(199, QLatin1Char('a')), 199, 0, QStringLiteral("b"), true, false},
                      EditCase{"The201stRefused", QString(200, QLatin1Char('a')), 200, 0, QStringLiteral("b"), false, false},
                      // A pair of UTF-16 units counts twice: only one unit is left.
                      EditCase{"AnEmojiNeedsTwoUnits", QString(199, QLatin1Char('a')), 199, 0, QStringLiteral("😀"), false, false},
                      EditCase{"ReplacingWithinTheLimit", QString(200, QLatin1Char('a')), 0, 2, QStringLiteral("临沂"), true, false},
                      EditCase{"ALongPasteIntoAnEmptyTextIsRefusedWhole", QString(), 0, 0, QString(201, QChar(u'好')), false, true},
                      EditCase{"DeletingAtTheLimitIsAllowed", QString(200, QLatin1Char('a')), 199, 1, QString(), true, false},
                      EditCase{"DeletingTheOnlyCharacterShowsThePlaceholder", QStringLiteral("好"), 0, 1, QString(), true, true},
                      // The placeholder never lies over text that is left.
                      EditCase{"DeletingTheFirstOfSeveralKeepsItHidden", QStringLiteral("好评"), 0, 1, QString(), true, false}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// Return is taken as a command rather than text: 团购券 stays as typed and the text view loses focus.
TEST_F(FeedbackTest, TheReturnKeyInsertsNothingAndClosesTheKeyboard)
{
    FeedbackViewController *page = open();
    TextView *text = page->feedbackView()->feedbackTV();
    ASSERT_TRUE(driver->typeInto(text, QStringLiteral("团购券")));
    ASSERT_TRUE(text->isFirstResponder());
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(text->text(), QStringLiteral("团购券"));
    EXPECT_FALSE(text->isFirstResponder());
}

// Even when signed in and with a contact given, an empty text only shows the hint 请输入反馈内容 and
// closes the keyboard. After a short wait there is still no postFeedback request.
TEST_F(FeedbackTest, AnEmptyTextIsNotSent)
{
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    FeedbackViewController *page = open();
    page->feedbackView()->contactWay()->setText(QStringLiteral("13905391234"));
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("请输入反馈内容")));
    EXPECT_FALSE(page->feedbackView()->feedbackTV()->isFirstResponder());
    QTest::qWait(50);
    EXPECT_EQ(feedbackRequests(), 0);
}

// Signed out, the submit presents a login page modally instead of sending. The typed text is kept
// and no request goes out.
TEST_F(FeedbackTest, SignedOutTheLoginComesAndTheTextStays)
{
    FeedbackViewController *page = open();
    ASSERT_TRUE(driver->typeInto(page->feedbackView()->feedbackTV(), QStringLiteral("希望多些兰山区的商家")));
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return nav->presentedViewController() != nullptr; }, 3000));
    EXPECT_EQ(page->feedbackView()->feedbackTV()->text(), QStringLiteral("希望多些兰山区的商家"));
    EXPECT_EQ(feedbackRequests(), 0);
}

struct SendCase
{
    const char *name;
    QString text;
    QString contact;
};

class FeedbackSendTest : public FeedbackTest, public ::testing::WithParamInterface<SendCase>
{
};

// The arguments must match exactly: sessionId SID-1 from the sign-in, the text as typed under the
// key concent, and type "0". The contact is added only when one is given, so an exact match shows
// that an empty contact key is never sent. After the thank-you hud the form leaves the top of the
// stack.
TEST_P(FeedbackSendTest, TheTextGoesAsTypedAndTheContactOnlyWhenGiven)
{
    const SendCase &c = GetParam();
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    FeedbackViewController *page = open();
    FeedbackView *v = page->feedbackView();
    ASSERT_TRUE(driver->typeInto(v->feedbackTV(), c.text));
    // With no contact given, the field is never touched, so it stays empty.
    if (!c.contact.isEmpty())
        type(v->contactWay(), c.contact);
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("感谢您的反馈")));
    ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() != page; }, 3000)) << "the form goes back";
    const RecordedRequest sent = lastRequestTo(QStringLiteral("postFeedback"));
    EXPECT_EQ(sent.method, QStringLiteral("POST"));
    QMap<QString, QString> expected{{QStringLiteral("sessionId"), QStringLiteral("SID-1")},
                                    {QStringLiteral("concent"), c.text},
                                    {QStringLiteral("type"), QStringLiteral("0")}};
    if (!c.contact.isEmpty())
        expected.insert(QStringLiteral("contact"), c.contact);
    EXPECT_EQ(sent.arguments(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sends, FeedbackSendTest,
                         ::testing::Values(SendCase{"WithContact", QStringLiteral("支付页面有时加载慢"), QStringLiteral("13905391234")},
                                           SendCase{"WithoutContact", QStringLiteral("希望增加河东区的美食"), QString()},
                                           // Only emptiness is checked: spaces are sent as typed.
                                           SendCase{"OnlySpaces", QStringLiteral("   "), QString()}),
                         [](const ::testing::TestParamInfo<SendCase> &info) { return std::string(info.param.name); });

// The reply is held so the first request stays open. Calling tijiaoPressed directly is a second
// submit that skips the button, and it must send nothing. After release the thank-you hud shows
// and there is still only one request.
TEST_F(FeedbackTest, ASecondSubmitWhileTheFirstIsOnItsWaySendsNothing)
{
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    server.setReply(QStringLiteral("postFeedback"), FakeServer::Reply::ok().heldUntilReleased());
    FeedbackViewController *page = open();
    ASSERT_TRUE(driver->typeInto(page->feedbackView()->feedbackTV(), QStringLiteral("商家电话打不通")));
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return feedbackRequests() == 1; }, 3000));
    page->feedbackView()->tijiaoPressed();
    QTest::qWait(100);
    EXPECT_EQ(feedbackRequests(), 1);
    server.release();
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("感谢您的反馈")));
    EXPECT_EQ(feedbackRequests(), 1);
}

// Code "1" in the envelope counts as a refusal. Its message is shown as the hud, the form stays on
// top and the text stays in place.
TEST_F(FeedbackTest, ARefusedFeedbackLeavesTheFormWithItsText)
{
    signIn(QJsonObject{{QStringLiteral("userName"), QStringLiteral("wang01")}});
    server.setReply(QStringLiteral("postFeedback"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("反馈内容不能为空")));
    FeedbackViewController *page = open();
    ASSERT_TRUE(driver->typeInto(page->feedbackView()->feedbackTV(), QStringLiteral("评价页打不开")));
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("反馈内容不能为空")));
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->feedbackView()->feedbackTV()->text(), QStringLiteral("评价页打不开"));
    // Once that answer is in, the next tap sends again.
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return feedbackRequests() == 2; }, 3000));
}

// An end-to-end run. The sample server starts, the client points at it, and a login goes straight
// through the sample API's handler instead of the screens; its data becomes selfInfo. The More
// page's row 4 then opens the form. After the thank-you hud the More page is back on top, and the
// server has kept exactly one feedback with the content, the contact and type "0".
TEST_F(FeedbackTest, TheMorePageLeadsToTheFormAndTheSampleServerKeepsTheFeedback)
{
    SampleServer sample;
    ASSERT_TRUE(sample.start());
    FreshClient::pointAt(QString::fromStdString(sample.apiBaseUrl()));
    const SampleApi::Json login =
        sample.api().handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
    ASSERT_EQ(login.value("success", ""), "0");
    // The sample API's JSON is dumped to text and parsed again as a QJsonObject, so UserInfoModel
    // gets a Qt object.
    GlobalData::sharedInstance()->setSelfInfo(
        UserInfoModel(QJsonDocument::fromJson(QByteArray::fromStdString(login["data"].dump())).object()));

    auto *more = new MoreViewController;
    push(more);
    ASSERT_TRUE(driver->tap(QStringLiteral("moreRow4")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return qobject_cast<FeedbackViewController *>(nav->topViewController()) != nullptr; }, 3000));
    auto *form = qobject_cast<FeedbackViewController *>(nav->topViewController());
    // Waits for the push to settle before typing into the form.
    ASSERT_TRUE(waitUntilTop(form));
    ASSERT_TRUE(driver->typeInto(form->feedbackView()->feedbackTV(), QStringLiteral("罗庄区的店再多一些就好了")));
    type(form->feedbackView()->contactWay(), QStringLiteral("0539-8123456"));
    screenshot(QStringLiteral("feedback-form-filled"));
    ASSERT_TRUE(driver->tap(QStringLiteral("submitButton")));
    ASSERT_TRUE(ScreenDriver::waitForHudText(QStringLiteral("感谢您的反馈"), 5000));
    ASSERT_TRUE(waitUntilTop(more));
    const std::vector<FeedbackRoutes::Feedback> kept = sample.api().feedback().received();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().content, "罗庄区的店再多一些就好了");
    EXPECT_EQ(kept.front().contact, "0539-8123456");
    EXPECT_EQ(kept.front().type, "0");
    // Waits until no request is running before the server stops, so no call is cut off part-way.
    EXPECT_TRUE(QTest::qWaitFor([] { return BaseNetApi::runningCount() == 0; }, 3000));
    sample.stop();
}
