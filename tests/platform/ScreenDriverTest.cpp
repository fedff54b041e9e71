/*
 * Tests ScreenDriver's lookup, typing, tapping and waiting against a real window. The fixture
 * shows a Window whose root is a NavigationController holding a FormScreen, waits for exposure and
 * only then builds the driver over the window. FormScreen's viewDidLoad creates two line edits, a
 * button that counts clicks, a hidden label and a label placed 2000 points down, outside the
 * window. Widgets are found by object name, by text or placeholder, and by the navigation bar
 * title. The hidden label and the one outside the window do not count as shown. Typing replaces
 * existing text, and a tap on text that is not there returns false.
 */
#include "support/QtPrinters.h"
#include "support/ScreenDriver.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FormScreen : public ViewController
{
public:
    // All children are parented to view(), so they live as long as the screen's view.
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("账号登录"));
        phone = new QLineEdit(view());
        phone->setObjectName(QStringLiteral("phoneField"));
        phone->setPlaceholderText(QStringLiteral("请输入手机号"));
        phone->setGeometry(20, 20, 335, 40);
        name = new QLineEdit(view());
        name->setPlaceholderText(QStringLiteral("昵称"));
        name->setGeometry(20, 70, 335, 40);
        submit = new QPushButton(QStringLiteral("登录"), view());
        submit->setGeometry(20, 120, 335, 44);
        // Counts clicks so the tap test can see exactly one.
        QObject::connect(submit, &QPushButton::clicked, [this] { ++submits; });
        hidden = new QLabel(QStringLiteral("看不见"), view());
        hidden->hide();
        offscreen = new QLabel(QStringLiteral("屏幕外"), view());
        // Visible in Qt's sense but far below the window, so it must not count as shown.
        offscreen->setGeometry(20, 2000, 100, 20);
    }
    QLineEdit *phone = nullptr;
    QLineEdit *name = nullptr;
    QPushButton *submit = nullptr;
    QLabel *hidden = nullptr;
    QLabel *offscreen = nullptr;
    int submits = 0;
};

class DriverFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        screen = new FormScreen;
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The driver is created after exposure so its first lookups see laid-out widgets.
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    std::unique_ptr<Window> window;
    FormScreen *screen = nullptr;
    std::unique_ptr<ScreenDriver> driver;
};

} // namespace

TEST_F(DriverFixture, FindsOnlyWhatTheUserCanSee)
{
    EXPECT_EQ(driver->topViewController(), screen);
    EXPECT_EQ(driver->findByName(QStringLiteral("phoneField")), screen->phone);
    EXPECT_EQ(driver->findByText(QStringLiteral("请输入手机号")), screen->phone) << "fields are found by placeholder";
    EXPECT_EQ(driver->find(QStringLiteral("登录")), screen->submit);
    EXPECT_TRUE(driver->isShown(QStringLiteral("账号登录"))) << "the bar title is on screen";
    EXPECT_FALSE(driver->isShown(QStringLiteral("看不见")));
    EXPECT_FALSE(driver->isShown(QStringLiteral("屏幕外")));
    EXPECT_TRUE(driver->visibleTexts().contains(QStringLiteral("登录")));
}

TEST_F(DriverFixture, TypesLatinAndChineseAndTaps)
{
    ASSERT_TRUE(driver->typeText(QStringLiteral("请输入手机号"), QStringLiteral("13800001111")));
    EXPECT_EQ(screen->phone->text(), QStringLiteral("13800001111"));
    ASSERT_TRUE(driver->typeText(QStringLiteral("昵称"), QStringLiteral("小明ab")));
    EXPECT_EQ(screen->name->text(), QStringLiteral("小明ab"));
    // Here the field is found by object name, and the earlier text is replaced rather than
    // appended to.
    ASSERT_TRUE(driver->typeText(QStringLiteral("phoneField"), QStringLiteral("1")));
    EXPECT_EQ(screen->phone->text(), QStringLiteral("1")) << "typing replaces what was there";
    EXPECT_TRUE(driver->tap(QStringLiteral("登录")));
    EXPECT_EQ(screen->submits, 1);
    // Tapping text that matches nothing returns false instead of failing.
    EXPECT_FALSE(driver->tap(QStringLiteral("没有这个")));
}

TEST_F(DriverFixture, WaitsWithATimeLimit)
{
    // The label is shown 20 ms later, well within waitForShown's 2000 ms limit.
    QTimer::singleShot(20, screen->hidden, [this] { screen->hidden->show(); });
    EXPECT_TRUE(driver->waitForShown(QStringLiteral("看不见"), 2000));
    // A condition that never holds makes waitUntil give up after 50 ms and return false.
    EXPECT_FALSE(ScreenDriver::waitUntil([] { return false; }, 50));
}
