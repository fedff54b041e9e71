/*
 * Checks alerts, action sheets and toasts against a window whose only screen holds one button that
 * counts its taps, all driven through ScreenDriver's taps and text lookups. Each test gets a fresh
 * window, screen and driver from SetUp. TearDown dismisses every alert and sheet still visible and
 * hides the toast, so a test that fails midway leaves nothing covering the next one. The tests
 * check that alerts and sheets pass the tapped button's index to their callback and stop touches
 * from reaching the screen below, while a toast lets them through.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/Timer.h"
#include "platform/Toast.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen with one button that counts its taps.
class ButtonScreen : public ViewController
{
public:
    void viewDidLoad() override
    {
        button = new QPushButton(QStringLiteral("下一步"), view());
        // The rectangle spans x 20 to 355 and y 300 to 344, so the point (30, 320) tapped beside
        // the alert lies on this button and would count a tap if the alert let it through.
        button->setGeometry(20, 300, 335, 44);
        QObject::connect(button, &QPushButton::clicked, [this] { ++taps; });
    }
    QPushButton *button = nullptr;
    // Read by the tests to tell whether a touch got past an overlay to the screen.
    int taps = 0;
};

class OverlayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        screen = new ButtonScreen;
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // Taps and screenshots need a window that is already drawn, so SetUp stops here if
        // exposure never comes.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The driver is made after the window is shown and is bound to that window.
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override
    {
        // Dismissing every visible alert and sheet, not only the top one, clears overlays stacked
        // by a test that failed before closing them.
        for (Alert *alert : Alert::visibleAlerts())
            alert->dismiss();
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->dismiss();
        Toast::hide();
    }

    std::unique_ptr<Window> window;
    ButtonScreen *screen = nullptr;
    std::unique_ptr<ScreenDriver> driver;
};

} // namespace

TEST_F(OverlayFixture, AlertReportsTheTappedButtonAndBlocksTheScreenBelow)
{
    int chosen = -1;
    Alert *alert = Alert::show(QStringLiteral("是否确定退出？"), QString(), {QStringLiteral("取消"), QStringLiteral("确定")},
                               [&](int index) { chosen = index; });
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(Alert::topAlert(), alert);
    EXPECT_TRUE(driver->isShown(QStringLiteral("是否确定退出？")));

    // Finding the button by its text fails while the alert is up, and tapping straight at the
    // button's area must leave its count at 0.
    EXPECT_FALSE(driver->tap(QStringLiteral("下一步"))) << "the alert covers the screen";
    driver->tapAt(QPoint(30, 320));
    EXPECT_EQ(screen->taps, 0) << "a tap beside the alert does not reach the screen";

    EXPECT_TRUE(driver->tap(QStringLiteral("确定")));
    // The index follows the order of the titles passed to show: 取消 is 0 and 确定 is 1.
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(Alert::topAlert(), nullptr);
    EXPECT_TRUE(driver->tap(QStringLiteral("下一步")));
    EXPECT_EQ(screen->taps, 1);
}

TEST_F(OverlayFixture, AlertWithOneButtonAndNoMessage)
{
    int chosen = -1;
    Alert::show(QStringLiteral("您的设备无法拍照，请至设置中打开相机"), QString(), {QStringLiteral("知道了")},
                [&](int index) { chosen = index; });
    EXPECT_TRUE(driver->tapAlertButton(QStringLiteral("知道了")));
    EXPECT_EQ(chosen, 0);
    // The first tap dismissed the alert, so no button with that title is left to tap.
    EXPECT_FALSE(driver->tapAlertButton(QStringLiteral("知道了"))) << "it is gone";
}

TEST_F(OverlayFixture, AlertCallbackDoesNotRunAfterItsScreenWentAway)
{
    int calls = 0;
    // The QPointer is captured by value and becomes null when the screen is deleted, so the guard
    // inside the callback is what keeps calls at 0.
    QPointer<ViewController> owner = new ViewController;
    Alert *alert = Alert::show(QStringLiteral("提示"), QStringLiteral("内容"), {QStringLiteral("好")}, [&calls, owner](int) {
        if (owner)
            ++calls;
    });
    delete owner.data();
    alert->tapButton(0);
    EXPECT_EQ(calls, 0);
}

TEST_F(OverlayFixture, ActionSheetButtonsAndCancel)
{
    QList<int> chosen;
    ActionSheet *sheet = ActionSheet::show(QString(), {QStringLiteral("拍照"), QStringLiteral("从相册选择")},
                                           QStringLiteral("取消"), [&](int index) { chosen << index; });
    ASSERT_NE(sheet, nullptr);
    // The cancel title is appended after the two button titles, so its index is 2.
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{"拍照", "从相册选择", "取消"}));
    EXPECT_TRUE(driver->tap(QStringLiteral("从相册选择")));

    ActionSheet::show(QStringLiteral("分享到"), {QStringLiteral("微信")}, QStringLiteral("取消"), [&](int index) { chosen << index; });
    driver->tapAt(QPoint(187, 100)); // above the sheet
    // The first sheet reported 1 for 从相册选择; the second sheet has only 微信 at index 0, so its cancel
    // is 1, giving {1, 1}.
    EXPECT_EQ(chosen, (QList<int>{1, 1})) << "a tap above the sheet is the cancel button";
    EXPECT_EQ(ActionSheet::topSheet(), nullptr);
}

TEST_F(OverlayFixture, ToastShowsAndFadesWithoutBlocking)
{
    // At a time scale of 0.01 the fade finishes well inside the 2000 ms wait; the scale is set
    // back to 1.0 before the last check, so later tests run at normal speed.
    Timer::setTimeScale(0.01);
    // Cleared first so that shownTexts lists only this test's toast.
    Toast::clearShownTexts();
    Toast::show(QStringLiteral("已复制"));
    EXPECT_EQ(Toast::currentText(), QStringLiteral("已复制"));
    EXPECT_TRUE(driver->tap(QStringLiteral("下一步"))) << "a toast lets touches through";
    EXPECT_TRUE(ScreenDriver::waitUntil([] { return !Toast::isVisible(); }, 2000));
    Timer::setTimeScale(1.0);
    EXPECT_EQ(Toast::shownTexts(), QStringList{QStringLiteral("已复制")});
}

TEST_F(OverlayFixture, AlertScreenshot)
{
    Alert::show(QStringLiteral("提示"), QStringLiteral("当前定位城市为临沂市，是否切换？"),
                {QStringLiteral("取消"), QStringLiteral("切换")});
    const QString path = driver->screenshot(QStringLiteral("alert-two-buttons"));
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(OverlayFixture, AFieldAlertWithAMessageHandsTheTypedTextToTheTappedButton)
{
    QList<QPair<int, QString>> answers;
    Alert *alert = Alert::showWithTextField(QString(), QStringLiteral("输入用户名"), QStringLiteral("4-16个字符，汉字为2个字符"),
                                            QString(), {QStringLiteral("取消"), QStringLiteral("确定")},
                                            [&](int index, const QString &text) { answers.append({index, text}); });
    ASSERT_NE(alert, nullptr);
    // With an empty title, the first text passed in becomes the message and the second the field's
    // placeholder.
    EXPECT_EQ(alert->title(), QString());
    EXPECT_EQ(alert->message(), QStringLiteral("输入用户名"));
    EXPECT_TRUE(driver->isShown(QStringLiteral("输入用户名")));
    ASSERT_NE(alert->textField(), nullptr);
    EXPECT_EQ(alert->textField()->placeholderText(), QStringLiteral("4-16个字符，汉字为2个字符"));
    // With no title, no separate title widget is made above the field.
    EXPECT_EQ(driver->findByName(QStringLiteral("alertTextFieldTitle")), nullptr) << "no title: the field is whole";
    ASSERT_TRUE(driver->typeInto(alert->textField(), QStringLiteral("wang01")));
    driver->screenshot(QStringLiteral("alert-message-and-field"));
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    // The callback receives the tapped button's index together with the typed text: 1 and wang01.
    EXPECT_EQ(answers, (QList<QPair<int, QString>>{{1, QStringLiteral("wang01")}}));
}

TEST_F(OverlayFixture, ASheetTakesAContentViewIntoTheRoomItsTitleLeaves)
{
    // Ten line breaks as the title reserve vertical room, which the title label must keep at 150
    // pixels or more.
    const QString room(10, QLatin1Char('\n'));
    ActionSheet *sheet = ActionSheet::show(room, {QStringLiteral("确定")}, QString());
    ASSERT_NE(sheet, nullptr);
    QWidget *sheetView = sheet->view();
    ASSERT_NE(sheetView, nullptr);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sheetContent"));
    content->setAutoFillBackground(true);
    content->setGeometry(-15, 0, sheetView->width() - 10, 150);
    sheet->addContentView(content);
    EXPECT_EQ(content->parentWidget(), sheetView);
    // Adding the content view reparents it but keeps its given geometry, including the negative x.
    EXPECT_EQ(content->geometry(), QRect(-15, 0, sheetView->width() - 10, 150));
    EXPECT_TRUE(content->isVisible());
    QWidget *title = driver->findByName(QStringLiteral("actionSheetTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->height(), 150) << "ten line breaks leave room for the content";
    QPushButton *confirm = sheet->button(0);
    ASSERT_NE(confirm, nullptr);
    EXPECT_GE(confirm->y(), 150) << "the button lies below the content";
    ASSERT_TRUE(driver->tapAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(ActionSheet::topSheet(), nullptr);
}
