#pragma once

#include "app/AppDelegate.h"
#include "app/LaunchViewController.h"
#include "app/TabBarView.h"
#include "app/TabBarViewController.h"

#include "support/FakeServer.h"
#include "support/FreshClient.h"

#include "net/NetworkAgent.h"
#include "orders/ChannelPayment.h"

#include "platform/Application.h"
#include "platform/AppSettings.h"
#include "platform/FirstFrame.h"
#include "platform/NavigationController.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <QPointer>

// A fresh install with every outside service reset, the launch advertisement kept off the
// network, the server at a local port nobody listens on (every request fails at once and nothing
// leaves the machine, so no answer is still on its way when a test ends) and timers running a
// hundred times faster. launch() runs the start-up.
class AppTestFixture : public ::testing::Test
{
protected:
    static constexpr double kTimeScale = 0.01;

    void SetUp() override
    {
        // A fresh start: what an earlier test left waiting for its first frame is dropped.
        FirstFrame::restart();
        Timer::setTimeScale(kTimeScale);
        FreshClient::resetStandIns();
        AppSettings::shared().setValue(AppSettings::kAdUrl, QString());
        QString refused = FakeServer::refusedBaseUrl();
        refused.replace(0, 4, QStringLiteral("https"));
        AppSettings::shared().setValue(AppSettings::kBaseUrl, refused);
        Application::shared().setApplicationIconBadgeNumber(0);
    }

    void TearDown() override
    {
        Application::shared().setDelegate(nullptr); // deletes the delegate
        // The request layer's network goes with the test, while the application can still wind
        // Qt's network thread down: nothing of it is left over at exit.
        delete NetworkAgent::shared().manager();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Timer::setTimeScale(1.0);
        AppSettings::shared().reload();
        UserDefaults::standard().resetAll();
        // The payments a test handed to a channel come back in no later test.
        ChannelPayment::reset();
    }

    // Runs the start-up as the platform would.
    AppDelegate &launch()
    {
        delegate = new AppDelegate;
        Application::shared().setDelegate(delegate);
        EXPECT_TRUE(Application::shared().finishLaunching());
        return *delegate;
    }

    // Starts as a user who went through the guide before, and waits for the home tab's screen
    // (built once the launch picture's first frame is out).
    AppDelegate &launchAgain()
    {
        UserDefaults::standard().setBool(true, QStringLiteral("isLaunched"));
        AppDelegate &app = launch();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shell() && shell()->hasShownFirstScreen(); }, 3000));
        return app;
    }

    TabBarViewController *shell() const { return delegate ? delegate->tabBarViewCtrl() : nullptr; }
    TabBarView *bar() const { return shell() ? shell()->tabBarView() : nullptr; }

    // The navigation stack of the tab shown.
    NavigationController *shownStack() const
    {
        return shell() ? qobject_cast<NavigationController *>(shell()->selectedViewController()) : nullptr;
    }

    // Taps the bar item at `index` as a finger would.
    void tapItem(int index)
    {
        ASSERT_TRUE(bar());
        QAbstractButton *button = bar()->curItemBtns().at(index);
        QPoint inside = button->rect().center();
        // The middle button rises above the bar: tap its part inside the bar.
        if (button->y() < 0)
            inside.setY(-button->y() + bar()->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, inside);
    }

    QPointer<AppDelegate> delegate;
};
