#pragma once

#include "support/FakeServer.h"

#include "model/UserInfoModel.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A phone window with a navigation stack (a plain profile-like screen at its root), the request
// layer and the avatar storage pointed at a fake server, and a fresh install's stored state.
class AccountScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Spins the event loop until `done` holds (or `timeoutMs` passes).
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000);
    // The widget named `name` inside `root`, or nullptr.
    template <class T>
    static T *find(QWidget *root, const QString &name)
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }
    // Replaces a field's text as typing would.
    static void type(QLineEdit *field, const QString &text);
    // A tap on the widget (press and release in its middle).
    static void tap(QWidget *widget);
    // Pushes `screen` onto the stack and waits until it is on top and shown.
    void push(ViewController *screen);
    // Waits until the stack's top is `screen` and the transition has ended.
    bool waitUntilTop(NavigationController *nav, ViewController *screen, int timeoutMs = 5000);
    // Signs a user in locally (with a session id).
    static void signIn(const QString &userName, const QString &phone, const QString &sessionId = QStringLiteral("S-1"));
    // Saves what the window shows as "<name>.png" in the folder PMQ_SCREENSHOT_DIR names (nothing when unset).
    void saveScreenshot(const QString &name) const;
    // The HUD texts shown since the test began.
    static QStringList huds();
    // Whether `text` has been shown in the HUD (waiting for it a little).
    static bool hudShown(const QString &text, int timeoutMs = 3000);

    FakeServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> host;
};
