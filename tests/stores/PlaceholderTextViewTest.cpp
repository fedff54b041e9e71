/*
 * Tests the text view that lays a placeholder label over itself: the label shows while the view's
 * own text is empty and hides once it is not. It is rebuilt with the current colour whenever a new
 * placeholder is set. The fixture opens a window with an empty root screen and a driver that
 * types, taps and takes screenshots. makeView places each view in that screen and lets layout run
 * before it is returned. The last test counts the view's text-change observers in
 * NotificationCenter, one while the view lives and none after it is deleted.
 */
#include "support/ScreenDriver.h"

#include "core/Theme.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "stores/PlaceholderTextView.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlaceholderTextViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        screen = new ViewController;
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // The driver is made only after the window is exposed, so taps and typing reach a window
        // that is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    // The top parameter keeps two views apart: at 100 and 260 with a height of 105 they do not
    // overlap.
    PlaceholderTextView *makeView(const QString &placeholder, int top = 100)
    {
        auto *view = new PlaceholderTextView(screen->view());
        view->setGeometry(16, top, 343, 105);
        view->setFont(Theme::systemFont(14));
        view->setPlaceholder(placeholder);
        view->show();
        ScreenDriver::processEvents(10);
        return view;
    }

    std::unique_ptr<Window> window;
    ViewController *screen = nullptr;
    std::unique_ptr<ScreenDriver> driver;
};

const QString kRemarks = QStringLiteral("请输入您对出游的其他要求,比如:购物,接送机,导游等特殊要求(<=200字)");

} // namespace

TEST_F(PlaceholderTextViewTest, ThePlaceholderShowsHidesAsSoonAsACharacterIsTypedAndShowsAgainWhenItIsDeleted)
{
    PlaceholderTextView *view = makeView(kRemarks);
    QLabel *label = view->placeHolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("tag").toInt(), 999);
    EXPECT_EQ(label->text(), kRemarks);
    EXPECT_TRUE(view->isPlaceholderShown());
    // The label sits 8 in from the top left corner, and its width of 343 - 16 keeps the same
    // 8-point inset on the right.
    EXPECT_EQ(label->geometry().topLeft(), QPoint(8, 8));
    EXPECT_EQ(label->width(), 343 - 16);
    EXPECT_GT(label->height(), label->fontMetrics().height()) << "the long placeholder wraps onto a second line";

    ASSERT_TRUE(driver->typeInto(view, QStringLiteral("想")));
    EXPECT_FALSE(view->isPlaceholderShown());
    // Deleting the only character hides the label no longer: the empty view shows its placeholder
    // again.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_TRUE(view->text().isEmpty());
    EXPECT_TRUE(view->isPlaceholderShown());
    driver->screenshot(QStringLiteral("placeholder-text-view"));
}

TEST_F(PlaceholderTextViewTest, AnotherTextViewsChangeShowsEachViewByItsOwnText)
{
    PlaceholderTextView *filled = makeView(QStringLiteral("备注"));
    PlaceholderTextView *empty = makeView(QStringLiteral("联系方式"), 260);
    ASSERT_TRUE(driver->typeInto(filled, QStringLiteral("a")));
    ASSERT_TRUE(driver->typeInto(empty, QStringLiteral("b")));
    // Each text change is checked against the view's own text, so clearing one view does not bring
    // the placeholder back on the other.
    QTest::keyClick(empty, Qt::Key_Backspace);
    EXPECT_FALSE(filled->isPlaceholderShown()) << "its own text is not empty";
    EXPECT_TRUE(empty->isPlaceholderShown());
}

TEST_F(PlaceholderTextViewTest, ANewPlaceholderMakesANewLabelInTheColourOfThatMoment)
{
    PlaceholderTextView *view = makeView(QStringLiteral("备注"));
    QPointer<QLabel> old = view->placeHolderLabel();
    // A new view draws its label in Theme::lightGray until another colour is set.
    EXPECT_EQ(old->palette().color(QPalette::WindowText), Theme::lightGray());
    view->setPlaceholderColor(Qt::red);
    view->setPlaceholder(QStringLiteral("请输入备注"));
    // The QPointer turns null as soon as setPlaceholder returns, so the old label is deleted at
    // once and not at a later event loop turn.
    EXPECT_TRUE(old.isNull()) << "the old label is dropped at once";
    ScreenDriver::processEvents(10);
    ASSERT_NE(view->placeHolderLabel(), nullptr);
    EXPECT_EQ(view->placeHolderLabel()->text(), QStringLiteral("请输入备注"));
    EXPECT_EQ(view->placeHolderLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(view->isPlaceholderShown());
}

TEST_F(PlaceholderTextViewTest, WithoutAPlaceholderNoLabelIsMade)
{
    PlaceholderTextView *view = makeView(QString());
    ASSERT_TRUE(driver->typeInto(view, QStringLiteral("a")));
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->placeHolderLabel(), nullptr);
}

TEST_F(PlaceholderTextViewTest, ItStopsFollowingTheChangesWhenItGoesAway)
{
    const int before = NotificationCenter::defaultCenter().observerCount(TextView::kTextDidChangeNotification);
    PlaceholderTextView *view = makeView(kRemarks);
    // Each living view adds one observer of the text-change notification.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(TextView::kTextDidChangeNotification), before + 1);
    delete view;
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(TextView::kTextDidChangeNotification), before);
    // A change posted afterwards reaches no view that went away.
    auto *other = new TextView(screen->view());
    other->show();
    EXPECT_TRUE(driver->typeInto(other, QStringLiteral("a")));
}
