/*
 * Drives the store-rating form through the shared screen fixture. Each test signs in, pushes a
 * GradeStoreViewController for one order and store name, and acts on its GradeStoreView by typing,
 * pasting, tapping stars and tapping submit. The fake server answers the PostGrade endpoint with a
 * reply each test sets before submitting, so tests can check what was sent, which hud text appears
 * and where navigation ends. The parameterised suite fixes the order of the submit checks, comment
 * before stars. The remaining tests cover the 200-unit comment limit, placeholder visibility,
 * keyboard dismissal, and submissions still in flight.
 */
#include "StoreScreenFixture.h"

#include "account/LoginViewController.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/TextView.h"
#include "stores/GradeStoreView.h"
#include "stores/GradeStoreViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Order id handed to the controller and expected back both as the posted orderId and as
// services.successOrderID() after a success.
const QString kOrder = QStringLiteral("2016091818300101");

class GradeStoreFixture : public StoreScreenFixture
{
protected:
    // The base SetUp runs first so the server and driver exist. The session signed in here is the
    // sessionId that TheRatingIsPostedWithOrderStarsTextAndSession expects in the request.
    void SetUp() override
    {
        StoreScreenFixture::SetUp();
        signIn(QStringLiteral("SID-7"));
        screen = new GradeStoreViewController(kOrder, QStringLiteral("老沂蒙火锅"));
        push(screen);
        form = screen->gradeStoreView();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // form.
        ASSERT_NE(form, nullptr);
    }
    TextView *comment() const { return form->feedbackTV(); }
    // Checks what the driver finds on screen, not a flag on the view.
    bool placeholderShown() const { return driver->isShown(GradeStoreView::kPlaceholder); }
    void type(const QString &text) { driver->typeInto(comment(), text); }
    // QTest delivers the key event straight to the text view, whichever widget has focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(comment(), key, modifiers); }
    // Goes through the real clipboard and Ctrl+V so the view's length limit treats the paste as an
    // insertion. It replaces the application clipboard text as a side effect.
    void paste(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        comment()->becomeFirstResponder();
        key(Qt::Key_V, Qt::ControlModifier);
    }
    // setPosition with the default MoveAnchor collapses any selection, leaving only a caret at
    // `position`.
    void cursorAt(int position)
    {
        QTextCursor cursor = comment()->textCursor();
        cursor.setPosition(position);
        comment()->setTextCursor(cursor);
    }
    // `index` is 0-based into btnList, while star() counts from 1: tapping index 2 gives a rating
    // of 3.
    bool tapStar(int index) { return driver->tap(form->btnList().at(index)); }
    bool submit() { return driver->tap(form->submitBtn()); }
    // Image names in button order; the tests expect "star" for a filled star and "star_k" for an
    // empty one.
    QStringList starImages() const
    {
        QStringList names;
        for (ImageView *star : form->btnList())
            names << star->imageName();
        return names;
    }

    // QPointer so a controller deleted after being popped reads as null instead of dangling.
    QPointer<GradeStoreViewController> screen;
    QPointer<GradeStoreView> form;
};

// One row of the submit-rule table; `name` also becomes the gtest instance name.
struct SubmitCase
{
    const char *name;
    const char *comment;
    int starIndex; // -1: no star tapped
    const char *hud; // nullptr: the rating is sent
};

class GradeStoreCheckTest : public GradeStoreFixture, public ::testing::WithParamInterface<SubmitCase>
{
};

} // namespace

TEST_P(GradeStoreCheckTest, TheCommentIsCheckedFirstThenTheStars)
{
    const SubmitCase &c = GetParam();
    // A refusal reply keeps the screen in place even in the cases where a request is expected;
    // those cases check only the request count.
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("该订单已评价")));
    type(QString::fromUtf8(c.comment));
    if (c.starIndex >= 0) {
        ASSERT_TRUE(tapStar(c.starIndex));
    }
    ASSERT_TRUE(submit());
    EXPECT_FALSE(comment()->isFirstResponder()) << "submitting closes the keyboard";
    if (c.hud) {
        EXPECT_TRUE(hudShown(QString::fromUtf8(c.hud)));
        // Gives any asynchronous request 50 ms to reach the server before asserting that none
        // arrived.
        ScreenDriver::processEvents(50);
        EXPECT_EQ(server.requestCount(), 0);
    } else {
        EXPECT_TRUE(ScreenDriver::waitUntil([this] { return server.requestCount() == 1; }));
    }
}

// "   " counts as a comment because it is not trimmed. A missing comment is reported even when a
// star is set, which shows the comment is checked first. The name lambda requires each case name
// to be a unique, valid identifier.
INSTANTIATE_TEST_SUITE_P(Rules, GradeStoreCheckTest,
                         ::testing::Values(SubmitCase{"NothingAtAll", "", -1, "请输入评价内容"},
                                           SubmitCase{"StarsWithoutComment", "", 2, "请输入评价内容"},
                                           SubmitCase{"CommentWithoutStars", "good", -1, "请选择评价等级"},
                                           SubmitCase{"SpacesAreAComment", "   ", 0, nullptr},
                                           SubmitCase{"CommentAndStars", "不错", 4, nullptr}),
                         [](const ::testing::TestParamInfo<SubmitCase> &info) { return std::string(info.param.name); });

TEST_F(GradeStoreFixture, TheFormOpensWithTheKeyboardUpTheStoreNameAsTitleAndThePlaceholder)
{
    EXPECT_EQ(screen->title(), QStringLiteral("老沂蒙火锅"));
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return comment()->isFirstResponder(); }));
    EXPECT_TRUE(placeholderShown());
    EXPECT_TRUE(driver->isShown(QStringLiteral("店铺评分")));
    EXPECT_TRUE(driver->isShown(QStringLiteral("提交")));
    // No star is preselected: the rating is 0 and all five images are empty.
    EXPECT_EQ(form->star(), 0);
    EXPECT_EQ(starImages(), QStringList(5, QStringLiteral("star_k")));
}

// Both a null and an empty QString fall back to the form's own title. The controller is built on
// the stack and never pushed.
TEST_F(GradeStoreFixture, WithoutAStoreNameTheTitleIsTheFormsOwn)
{
    for (const QString &name : {QString(), QStringLiteral("")}) {
        GradeStoreViewController plain(kOrder, name);
        EXPECT_EQ(plain.title(), QStringLiteral("发送评论"));
    }
}

TEST_F(GradeStoreFixture, StarsFillUpToTheTappedOneAndALowerTapLowersTheRating)
{
    ASSERT_TRUE(tapStar(2));
    EXPECT_EQ(form->star(), 3);
    EXPECT_EQ(starImages(), (QStringList{"star", "star", "star", "star_k", "star_k"}));
    type(QStringLiteral("锅底很香"));
    screenshot(QStringLiteral("rating-form-three-stars"));
    // Tapping the current star again keeps the rating instead of clearing it.
    ASSERT_TRUE(tapStar(2));
    EXPECT_EQ(form->star(), 3);
    ASSERT_TRUE(tapStar(0));
    EXPECT_EQ(form->star(), 1);
    EXPECT_EQ(starImages(), (QStringList{"star", "star_k", "star_k", "star_k", "star_k"}));
}

TEST_F(GradeStoreFixture, TheCommentTakesTwoHundredUnitsTypedOrPastedAndNoMore)
{
    // 199 + 1 = 200 units are accepted. The following "c" typed and "d" pasted would make 201, so
    // each is refused whole.
    type(QString(199, QLatin1Char('a')));
    type(QStringLiteral("b"));
    EXPECT_EQ(comment()->text().size(), 200);
    type(QStringLiteral("c"));
    paste(QStringLiteral("d"));
    EXPECT_EQ(comment()->text().size(), 200) << "one more unit typed or pasted is refused";
    key(Qt::Key_Backspace);
    EXPECT_EQ(comment()->text().size(), 199) << "deleting always works";

    // The second half measures a paste of 200 CJK characters (one unit each) into empty text,
    // which is accepted.
    comment()->setText(QString());
    paste(QString(200, QChar(0x597D)));
    EXPECT_EQ(comment()->text().size(), 200);
    // Replacing all 200 units with 201 would still exceed the limit, so the replacement is refused
    // and the old text stays.
    comment()->selectAll();
    paste(QString(201, QLatin1Char('x')));
    EXPECT_EQ(comment()->text(), QString(200, QChar(0x597D))) << "a paste over the selection is measured as a replacement";
}

TEST_F(GradeStoreFixture, ACharacterOutsideTheBasicPlaneCountsTwo)
{
    // QString counts UTF-16 units, so this emoji is a surrogate pair of length 2.
    const QString emoji = QStringLiteral("😋");
    ASSERT_EQ(emoji.size(), 2);
    // 199 + 2 = 201 units: the whole pair is refused and never split. After one backspace, 198 + 2
    // = 200 fits.
    type(QString(199, QLatin1Char('a')));
    type(emoji);
    EXPECT_EQ(comment()->text().size(), 199);
    key(Qt::Key_Backspace);
    type(emoji);
    EXPECT_EQ(comment()->text(), QString(198, QLatin1Char('a')) + emoji);
}

TEST_F(GradeStoreFixture, TheReturnKeyClosesTheKeyboardAndBreaksNoLine)
{
    type(QStringLiteral("ok"));
    ASSERT_TRUE(comment()->isFirstResponder());
    // Return dismisses the keyboard and inserts no newline.
    key(Qt::Key_Return);
    EXPECT_EQ(comment()->text(), QStringLiteral("ok"));
    EXPECT_FALSE(comment()->isFirstResponder());
}

TEST_F(GradeStoreFixture, AnInputMethodsTextGoesIn)
{
    type(QStringLiteral("服务热情"));
    EXPECT_EQ(comment()->text(), QStringLiteral("服务热情"));
    EXPECT_FALSE(placeholderShown());
}

// Mended: the placeholder once followed the edit (back when the first character was deleted,
// away after any insertion attempt), not the text.
TEST_F(GradeStoreFixture, ThePlaceholderShowsExactlyWhileTheCommentIsEmpty)
{
    type(QStringLiteral("ab"));
    EXPECT_FALSE(placeholderShown());
    // The caret sits after "a", so the backspace removes "a" and leaves "b".
    cursorAt(1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(comment()->text(), QStringLiteral("b"));
    EXPECT_FALSE(placeholderShown()) << "deleting the first of several characters leaves text";

    type(QStringLiteral("cd"));
    comment()->selectAll();
    key(Qt::Key_Delete);
    EXPECT_TRUE(comment()->text().isEmpty());
    EXPECT_TRUE(placeholderShown()) << "all text deleted at once";

    // 201 units into empty text is over the limit; the text and the placeholder stay as they were.
    paste(QString(201, QLatin1Char('x')));
    EXPECT_TRUE(comment()->text().isEmpty());
    EXPECT_TRUE(placeholderShown()) << "a refused paste changes nothing";

    type(QStringLiteral("a"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(placeholderShown()) << "deleting the only character";

    // A pre-edit string with no commit string: the placeholder hides for uncommitted composition
    // too.
    QInputMethodEvent composing(QStringLiteral("hao"), {});
    QApplication::sendEvent(comment(), &composing);
    EXPECT_FALSE(placeholderShown()) << "text being composed covers the placeholder";
}

TEST_F(GradeStoreFixture, ATouchOnTheFormOutsideTheCommentClosesTheKeyboard)
{
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return comment()->isFirstResponder(); }));
    // Taps 40 points above the form's bottom edge, mapped into window coordinates. The test relies
    // on that point lying outside the comment view.
    driver->tapAt(form->mapTo(window.get(), QPoint(200, form->height() - 40)));
    EXPECT_FALSE(comment()->isFirstResponder());
}

TEST_F(GradeStoreFixture, TheRatingIsPostedWithOrderStarsTextAndSession)
{
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::ok());
    type(QStringLiteral("味道不错"));
    ASSERT_TRUE(tapStar(2));
    ASSERT_TRUE(submit());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.requestCount() == 1; }));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.endpoint, QStringLiteral("PostGrade"));
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // star is "3" from tapping index 2. QMap equality ignores insertion order, so only the keys
    // and values matter.
    const QMap<QString, QString> expected{{QStringLiteral("orderId"), kOrder},
                                          {QStringLiteral("star"), QStringLiteral("3")},
                                          {QStringLiteral("content"), QStringLiteral("味道不错")},
                                          {QStringLiteral("sessionId"), QStringLiteral("SID-7")}};
    EXPECT_EQ(request.arguments(), expected);
}

TEST_F(GradeStoreFixture, ACorrectAnswerThanksRecordsTheOrderAndGoesBack)
{
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::ok());
    type(QStringLiteral("好"));
    ASSERT_TRUE(tapStar(4));
    ASSERT_TRUE(submit());
    EXPECT_TRUE(hudShown(QStringLiteral("感谢您的评价")));
    EXPECT_EQ(services.successOrderID(), kOrder);
    EXPECT_TRUE(waitUntilTop(root));
}

TEST_F(GradeStoreFixture, ARefusalKeepsTheFormFilledInForAnotherTry)
{
    // An envelope with code "1" is a refusal; the hud shows the server's own message.
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::envelope(QStringLiteral("1"), QStringLiteral("订单消费后才能评价")));
    type(QStringLiteral("好"));
    ASSERT_TRUE(tapStar(3));
    ASSERT_TRUE(submit());
    EXPECT_TRUE(hudShown(QStringLiteral("订单消费后才能评价")));
    ScreenDriver::processEvents(50);
    EXPECT_EQ(host->topViewController(), screen.data());
    EXPECT_EQ(comment()->text(), QStringLiteral("好"));
    EXPECT_EQ(form->star(), 4);
    EXPECT_TRUE(services.successOrderID().isEmpty());
    // Waits for the loading view to clear before retrying. A second submit while it is still shown
    // would not send, because of the in-flight guard.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return !screen->loadingView(); }));
    ASSERT_TRUE(submit());
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return server.requestCount() == 2; }));
}

TEST_F(GradeStoreFixture, AnExpiredSessionPresentsTheLoginAndKeepsTheForm)
{
    // Code "2" presents the login screen and signs out, while the rating screen stays beneath it.
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::envelope(QStringLiteral("2"), QStringLiteral("登录已过期,请重新登录")));
    type(QStringLiteral("好"));
    ASSERT_TRUE(tapStar(0));
    ASSERT_TRUE(submit());
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return qobject_cast<LoginViewController *>(driver->topViewController()) != nullptr; }));
    EXPECT_FALSE(BaseViewController::isSignedIn());
    EXPECT_EQ(host->topViewController(), screen.data());
    EXPECT_TRUE(services.successOrderID().isEmpty());
}

// Mended: a second tap stopped the rating on its way and sent it again, though the first one
// may have been stored already.
TEST_F(GradeStoreFixture, TapsWhileTheRatingIsOnItsWaySendNothingMore)
{
    // The reply is held, so the request stays active until server.release().
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::ok().heldUntilReleased());
    type(QStringLiteral("好"));
    ASSERT_TRUE(tapStar(4));
    ASSERT_TRUE(submit());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    // Bypasses the driver: calls the button handler and the network method directly while the
    // first request is active. The checks that follow expect neither call to send a second
    // request.
    form->tijiaoPressed();
    screen->gradeNet();
    ScreenDriver::processEvents(50);
    server.release();
    EXPECT_TRUE(hudShown(QStringLiteral("感谢您的评价")));
    EXPECT_TRUE(waitUntilTop(root));
    EXPECT_EQ(server.requestCount(), 1);
    // The thanks hud must appear exactly once, so the held request completes only one time.
    EXPECT_EQ(Hud::shownTexts().count(QStringLiteral("感谢您的评价")), 1);
}

TEST_F(GradeStoreFixture, LeavingTheFormStopsTheRatingOnItsWay)
{
    server.setReply(QStringLiteral("PostGrade"), FakeServer::Reply::ok().heldUntilReleased());
    type(QStringLiteral("好"));
    ASSERT_TRUE(tapStar(4));
    ASSERT_TRUE(submit());
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() == 1; }));
    // Pops without animation while the reply is held. After release, no thanks hud and no recorded
    // success order show that the request was cancelled.
    host->popViewController(false);
    ASSERT_TRUE(waitUntilTop(root));
    server.release();
    ScreenDriver::processEvents(100);
    EXPECT_FALSE(Hud::shownTexts().contains(QStringLiteral("感谢您的评价")));
    EXPECT_TRUE(services.successOrderID().isEmpty());
}
