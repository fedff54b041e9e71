#pragma once

#include "support/FakeServer.h"
#include "support/ScreenDriver.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class QWidget;
class TableView;

// What the screen fixtures share: a fake server, a phone window with a navigation stack on a
// plain root page, a screen driver on the window, and the steps a user's test takes on that
// stack (push, wait until a screen is shown, tap, load a list's next page, read what the
// server got).
class PhoneStackFixture : public ::testing::Test
{
protected:
    // Builds the window with a root page titled `rootTitle` and waits until it is exposed.
    void buildStack(const QString &rootTitle);
    // Closes the window and lets the closing run.
    void tearDownStack();

    // Pushes `screen` without animation and waits until it is on top and has appeared.
    void push(ViewController *screen);
    // Waits until `screen` is on top of the stack, shown and appeared.
    bool waitUntilTop(ViewController *screen, int timeoutMs = 5000) const;
    // Taps a widget in its middle as a finger would (it must be shown).
    static void tap(QWidget *widget);
    // Scrolls `table` to its end once at rest, where its footer loads; whether it began loading.
    static bool loadMore(TableView *table);
    // The requests received for `endpoint`, in order.
    QList<RecordedRequest> requestsTo(const QString &endpoint) const;
    // Saves what the window shows under the screenshot folder.
    void screenshot(const QString &name) const;

    FakeServer server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> nav;
    QPointer<ViewController> root;
    std::unique_ptr<ScreenDriver> driver;
};
