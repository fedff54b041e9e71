/*
 * Checks in a shown window how the shared keyboard manager treats clicks while a line edit has
 * focus. While off, the manager leaves focus alone. While on and set to resign on a touch outside,
 * it clears the field's focus after a click elsewhere, but not after a click on the field or on a
 * button. The manager is one shared object whose settings outlive each test, so each test switches
 * it off again at its end.
 */
#include "platform/KeyboardManager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(KeyboardManagerTest, ATouchOutsideTheFieldEndsEditingOnlyWhenSwitchedOn)
{
    QWidget window;
    window.resize(375, 667);
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    auto *label = new QLabel(QStringLiteral("外面"), &window);
    label->setGeometry(10, 300, 200, 30);
    window.show();
    // QWidget::hasFocus is true only inside the active window, so every focus check below depends
    // on this window being active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    KeyboardManager &manager = KeyboardManager::shared();
    // Switched off first so that settings left by an earlier test cannot change the first check.
    manager.setEnabled(false);
    field->setFocus();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus()) << "off: touches outside change nothing";

    manager.setEnableAutoToolbar(false);
    manager.setEnabled(true);
    manager.setShouldResignOnTouchOutside(true);
    field->setFocus();
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus()) << "a touch on the field itself keeps the keyboard";
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus());

    // The shared manager keeps its state after this test, so it is left off for the tests that
    // follow.
    manager.setEnabled(false);
}

TEST(KeyboardManagerTest, ATouchOnAButtonIsTheButtonsToHandle)
{
    QWidget window;
    window.resize(375, 667);
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    // A history row: a button with a label on it that lets touches through.
    auto *button = new QPushButton(&window);
    // With no focus policy, a click on the button cannot take focus by itself, so the field
    // keeping focus is down to the manager alone.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(10, 300, 200, 44);
    // A QLabel ignores mouse presses, so a click on the text reaches the button under it.
    auto *text = new QLabel(QStringLiteral("火锅"), button);
    text->setGeometry(button->rect());
    auto *label = new QLabel(QStringLiteral("外面"), &window);
    label->setGeometry(10, 500, 200, 30);
    bool focusedWhenClicked = false;
    // Focus is read while the clicked signal runs, which shows whether the field was still focused
    // at the moment the button acted.
    QObject::connect(button, &QPushButton::clicked, [&] { focusedWhenClicked = field->hasFocus(); });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    KeyboardManager &manager = KeyboardManager::shared();
    manager.setEnabled(true);
    manager.setShouldResignOnTouchOutside(true);
    field->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(focusedWhenClicked) << "the button acts while the field is still edited";
    EXPECT_TRUE(field->hasFocus());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus()) << "elsewhere the touch still ends the editing";
    manager.setEnabled(false);
}
