#pragma once

#include "platform/ViewController.h"

#include <QStringList>

#include <memory>

class NavigationController;
class QLabel;
class Window;

// A screen that writes every life-cycle call into a shared log ("A:load", "A:willAppear", ...).
// Its view holds one label with its name; it hides the navigation bar when it appears if asked to.
class LoggingController : public ViewController
{
public:
    LoggingController(const QString &name, QStringList *log, bool hidesBar = false);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The label made with the view (nullptr before).
    QLabel *label() const { return m_label; }

private:
    QString m_name;
    QStringList *m_log;
    bool m_hidesBar;
    QLabel *m_label = nullptr;
};

// A shown window whose root is a navigation stack over a logging screen "A"; the log starts
// empty once the window is on screen (`exposed` tells whether it got there).
class LoggingWindow
{
public:
    LoggingWindow();
    ~LoggingWindow();

    QStringList log;
    bool exposed = false;
    std::unique_ptr<Window> window;
    LoggingController *root = nullptr;
    NavigationController *nav = nullptr;
};
