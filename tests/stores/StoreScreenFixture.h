#pragma once

#include "support/FakeServer.h"
#include "support/ScreenDriver.h"

#include "core/AppServices.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// What the application delegate offers the screens, recorded (the rating form writes the order rated last).
class RecordingAppServices : public AppServices
{
public:
    void changeToNearWithType(const QString &type) override { nearType = type; }
    void changeToNearWithKey(const QString &key) override { nearKey = key; }
    void postPaySuccessNotiDelay(const QString &) override {}
    QString successOrderID() const override { return m_successOrderID; }
    void setSuccessOrderID(const QString &orderId) override { m_successOrderID = orderId; }

    QString nearType;
    QString nearKey;

private:
    QString m_successOrderID;
};

// A phone window with a navigation stack (a plain screen at its root), the request layer pointed
// at a fake server, the application's services recorded, and a fresh install's stored state.
class StoreScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes `screen` onto the stack and waits until it is on top and shown.
    void push(ViewController *screen);
    // Whether the stack's top is `screen` once its transition has ended (waiting a little).
    bool waitUntilTop(ViewController *screen, int timeoutMs = 5000);
    // Signs a user in locally (with a session id).
    static void signIn(const QString &sessionId = QStringLiteral("SID-1"));
    // Whether `text` has been shown in the HUD (waiting for it a little).
    static bool hudShown(const QString &text, int timeoutMs = 3000);
    // Saves what the window shows as "<name>.png" in the screenshot folder.
    void screenshot(const QString &name) const;

    FakeServer server;
    RecordingAppServices services;
    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
    QPointer<ViewController> root;
    QPointer<NavigationController> host;
};
