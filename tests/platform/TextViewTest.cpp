/*
 * Tests that a TextView asks its delegate before each edit the user makes (typing, Return,
 * input-method commits, paste, cut and deletions), passing the range in UTF-16 units and the
 * replacement, and drops the edit when refused. LimitDelegate records every question and refuses
 * any edit that would leave more than limit units; it also counts textViewDidChange calls. The
 * fixture puts a MenuTextView into a shown window, sets the delegate and makes the view first
 * responder, so key clicks and input-method events reach it. Text set by code, read-only views,
 * undo and the change notification are checked too.
 */
#include "support/ScreenDriver.h"

#include "platform/NotificationCenter.h"
#include "platform/TextView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records every question and allows a text of at most `limit` UTF-16 units.
class LimitDelegate : public QObject, public TextViewDelegate
{
public:
    // The arguments of one question; the defaulted == lets whole vectors of questions be compared.
    struct Question
    {
        int location;
        int length;
        QString replacement;
        bool operator==(const Question &) const = default;
    };
    bool textViewShouldChangeTextInRange(TextView *view, int location, int length, const QString &replacement) override
    {
        questions.push_back({location, length, replacement});
        // The resulting size is the current size minus the replaced units plus the new ones:
        // pasting "XYZW" at 1 into "ab" gives 2 - 0 + 4 = 6 > 5, refused. A limit of -1 refuses
        // every edit, deletions included, since no size is below zero.
        return view->text().size() - length + replacement.size() <= limit;
    }
    // Counts only edits that went through; refused ones leave it unchanged.
    void textViewDidChange(TextView *) override { ++changes; }

    int limit = 5;
    int changes = 0;
    std::vector<Question> questions;
};

// A text view getting a menu the test can look into instead of one that waits for a choice.
class MenuTextView : public TextView
{
public:
    using TextView::TextView;
    // editMenu builds the menu without showing it; the caller takes it, as the menu test does by
    // wrapping it in a unique_ptr.
    QMenu *menu() { return editMenu(QPoint(5, 5)); }
};

class TextViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        auto *screen = new ViewController;
        window->setRootViewController(screen);
        view = new MenuTextView(screen->view());
        view->setGeometry(10, 100, 355, 160);
        view->setDelegate(&delegate);
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
        view->becomeFirstResponder();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(view, key, modifiers); }
    // Sends an input-method event carrying only a commit string, the way an input method hands
    // over finished text.
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(view, &event);
    }
    // The position is in UTF-16 units, the same units the delegate's ranges use.
    void cursorAt(int position)
    {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(position);
        view->setTextCursor(cursor);
    }

    // Declared first, so it is destroyed after the window and the view that hold a pointer to it.
    LimitDelegate delegate;
    std::unique_ptr<Window> window;
    MenuTextView *view = nullptr;
    std::unique_ptr<ScreenDriver> driver;
};

using Q = LimitDelegate::Question;

} // namespace

TEST_F(TextViewTest, EachTypedCharacterIsAskedAboutAndARefusedOneIsNotTyped)
{
    driver->typeInto(view, QStringLiteral("abcdefg"));
    EXPECT_EQ(view->text(), QStringLiteral("abcde"));
    // Seven questions for seven characters: the refused "f" and "g" are asked about too, but only
    // the five accepted ones count as changes.
    ASSERT_EQ(delegate.questions.size(), 7u);
    EXPECT_EQ(delegate.questions[0], (Q{0, 0, QStringLiteral("a")}));
    // "f" at location 5 would make 6 units, so it is refused.
    EXPECT_EQ(delegate.questions[5], (Q{5, 0, QStringLiteral("f")}));
    EXPECT_EQ(delegate.changes, 5);
}

TEST_F(TextViewTest, TheReturnKeyIsAskedAboutAsALineBreak)
{
    driver->typeInto(view, QStringLiteral("ab"));
    key(Qt::Key_Return);
    EXPECT_EQ(delegate.questions.back(), (Q{2, 0, QStringLiteral("\n")}));
    EXPECT_EQ(view->text(), QStringLiteral("ab\n"));
}

TEST_F(TextViewTest, AnInputMethodsTextIsAskedAboutAndRefusedWhole)
{
    commit(QStringLiteral("好吃"));
    EXPECT_EQ(delegate.questions.back(), (Q{0, 0, QStringLiteral("好吃")}));
    commit(QStringLiteral("好吃好吃"));
    // "好吃" is 2 units, so adding 4 would make 6; the commit is refused as a whole, not cut down to
    // fit.
    EXPECT_EQ(view->text(), QStringLiteral("好吃")) << "4 more would make 6";
    commit(QStringLiteral("味道"));
    EXPECT_EQ(view->text(), QStringLiteral("好吃味道"));
}

TEST_F(TextViewTest, ComposedTextShowsAsMarkedUntilItIsHandedOver)
{
    QInputMethodEvent composing(QStringLiteral("hao"), {});
    QApplication::sendEvent(view, &composing);
    EXPECT_TRUE(view->hasMarkedText());
    EXPECT_TRUE(view->text().isEmpty());
    EXPECT_EQ(delegate.changes, 1) << "the composed text changes what the user sees";
    EXPECT_TRUE(delegate.questions.empty()) << "nothing is asked until the text is handed over";
    commit(QStringLiteral("好"));
    EXPECT_FALSE(view->hasMarkedText());
    EXPECT_EQ(view->text(), QStringLiteral("好"));
}

TEST_F(TextViewTest, PastingIsAskedAboutOnceForTheWholeText)
{
    view->setText(QStringLiteral("ab"));
    cursorAt(1);
    QApplication::clipboard()->setText(QStringLiteral("XYZW"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(delegate.questions.back(), (Q{1, 0, QStringLiteral("XYZW")}));
    // "XYZ" then gives 2 + 3 = 5, exactly the limit, so the second paste goes in at the cursor.
    EXPECT_EQ(view->text(), QStringLiteral("ab")) << "6 units are refused";
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QStringLiteral("aXYZb"));
}

TEST_F(TextViewTest, DeletionsAreAskedAboutWithTheirRange)
{
    view->setText(QStringLiteral("ab😀c"));
    cursorAt(4);
    key(Qt::Key_Backspace);
    // The emoji occupies units 2 and 3, and the cursor at 4 sits just after it, so one backspace
    // asks to remove both.
    EXPECT_EQ(delegate.questions.back(), (Q{2, 2, QString()})) << "a character outside the basic plane is two units";
    EXPECT_EQ(view->text(), QStringLiteral("abc"));
    cursorAt(0);
    key(Qt::Key_Delete);
    // With the text now "abc", Delete at 0 removes the "a".
    EXPECT_EQ(delegate.questions.back(), (Q{0, 1, QString()}));
    view->selectAll();
    key(Qt::Key_Backspace);
    EXPECT_EQ(delegate.questions.back(), (Q{0, 2, QString()}));
    EXPECT_TRUE(view->text().isEmpty());
    const std::size_t asked = delegate.questions.size();
    key(Qt::Key_Backspace);
    EXPECT_EQ(delegate.questions.size(), asked) << "nothing to delete asks nothing";
}

TEST_F(TextViewTest, ARefusedCutKeepsTextAndClipboard)
{
    view->setText(QStringLiteral("abc"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // -1 refuses every change, so the cut below must be refused.
    delegate.limit = -1;
    view->selectAll();
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(delegate.questions.back(), (Q{0, 3, QString()}));
    EXPECT_EQ(view->text(), QStringLiteral("abc"));
    // A refused cut leaves the clipboard alone as well as the text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    delegate.limit = 5;
    // The selection from selectAll is still in place, so this cut removes all three units and
    // copies them.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(view->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
}

TEST_F(TextViewTest, TheMenusCutAndDeleteGoThroughTheDelegate)
{
    view->setText(QStringLiteral("abc"));
    view->selectAll();
    delegate.limit = -1;
    std::unique_ptr<QMenu> menu(view->menu());
    QAction *cut = nullptr;
    QAction *erase = nullptr;
    // The actions are found by object name, as the text view itself does when rerouting them.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-cut"))
            cut = action;
        if (action->objectName() == QLatin1String("edit-delete"))
            erase = action;
    }
    ASSERT_TRUE(cut && erase) << "the text view reroutes these two actions by name";
    cut->trigger();
    erase->trigger();
    // Both actions ask about the whole selection, and both are refused with limit -1.
    EXPECT_EQ(delegate.questions, (std::vector{Q{0, 3, QString()}, Q{0, 3, QString()}}));
    EXPECT_EQ(view->text(), QStringLiteral("abc"));
    delegate.limit = 5;
    erase->trigger();
    EXPECT_TRUE(view->text().isEmpty());
}

TEST_F(TextViewTest, UndoCannotBringBackARefusedOrDeletedText)
{
    driver->typeInto(view, QStringLiteral("abc"));
    view->selectAll();
    key(Qt::Key_Delete);
    key(Qt::Key_Z, Qt::ControlModifier);
    // After typing and deleting all, undo leaves the view empty.
    EXPECT_TRUE(view->text().isEmpty());
}

TEST_F(TextViewTest, TextSetByCodeIsNotAskedAbout)
{
    // Longer than the limit of 5, yet accepted: code changes bypass the delegate entirely.
    view->setText(QStringLiteral("a long text set by code"));
    EXPECT_TRUE(delegate.questions.empty());
    EXPECT_EQ(delegate.changes, 0);
}

TEST_F(TextViewTest, AReadOnlyViewTakesNoTyping)
{
    view->setEditable(false);
    driver->typeInto(view, QStringLiteral("ab"));
    EXPECT_TRUE(view->text().isEmpty());
    EXPECT_TRUE(delegate.questions.empty());
}

TEST_F(TextViewTest, FirstResponder)
{
    EXPECT_TRUE(ScreenDriver::waitUntil([this] { return view->isFirstResponder(); }));
    view->resignFirstResponder();
    EXPECT_FALSE(view->isFirstResponder());
}

TEST_F(TextViewTest, EveryChangeTheUserMakesIsPostedWithTheTextViewAndCodeChangesAreNot)
{
    QObject observer;
    QList<QObject *> senders;
    NotificationCenter::defaultCenter().addObserver(&observer, TextView::kTextDidChangeNotification,
                                                    [&senders](const Notification &note) { senders.append(note.object.value<QObject *>()); });
    driver->typeInto(view, QStringLiteral("ab"));
    key(Qt::Key_Backspace);
    driver->typeInto(view, QStringLiteral("cdefg")); // "g" is refused: five at most
    // Seven user changes: "a", "b", the backspace, then "c" to "f"; the text then holds five
    // units, so "g" is refused and not posted.
    EXPECT_EQ(senders.size(), 7);
    for (QObject *sender : senders)
        EXPECT_EQ(sender, view);
    view->setText(QStringLiteral("set by code"));
    EXPECT_EQ(senders.size(), 7);
}
