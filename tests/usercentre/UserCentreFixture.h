#pragma once

#include "support/FakeServer.h"
#include "support/ScreenDriver.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A phone window whose navigation stack holds a plain screen at its root, the request layer
// pointed at a fake server, the stored state of a fresh install, and helpers to sign a user in
// and drive the user-centre screens.
class UserCentreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs a user in locally with the fields given (a session id "SID-1" unless given).
    static void signIn(QJsonObject fields);
    // Pushes `screen` and waits until it is on top and shown.
    void push(ViewController *screen);
    // Waits until `screen` is on top of the stack and has appeared.
    bool waitUntilTop(ViewController *screen, int timeoutMs = 5000) const;
    // Types into a field as a user would (Chinese arrives as an input method commits it).
    void type(QLineEdit *field, const QString &text);
    // Taps a widget in its middle.
    static void tap(QWidget *widget);
    // The last request the fake server received for `endpoint` (an empty record when none).
    RecordedRequest lastRequestTo(const QString &endpoint) const;
    // Saves what the window shows under the screenshot folder.
    void screenshot(const QString &name) const;

    FakeServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    std::unique_ptr<ScreenDriver> driver;
};
