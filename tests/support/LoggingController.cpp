/*
 * Screens that append "name:event" entries to a log the caller owns, and a shown window that puts
 * one such screen at the root of a navigation stack so tests can compare the log's order.
 */
#include "support/LoggingController.h"

#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QTest>

// The log is not owned, so it must outlive the screen.
LoggingController::LoggingController(const QString &name, QStringList *log, bool hidesBar)
    : m_name(name)
    , m_log(log)
    , m_hidesBar(hidesBar)
{
    setTitle(name);
}

void LoggingController::viewDidLoad()
{
    m_log->append(m_name + QStringLiteral(":load"));
    // The label's parent is the view, so the view owns it.
    m_label = new QLabel(m_name, view());
}

void LoggingController::viewWillAppear(bool)
{
    m_log->append(m_name + QStringLiteral(":willAppear"));
    // The bar is set each time the screen appears, with animation, and only while the screen is
    // inside a navigation stack.
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(m_hidesBar, true);
}

void LoggingController::viewDidAppear(bool)
{
    m_log->append(m_name + QStringLiteral(":didAppear"));
}

void LoggingController::viewWillDisappear(bool)
{
    m_log->append(m_name + QStringLiteral(":willDisappear"));
}

void LoggingController::viewDidDisappear(bool)
{
    m_log->append(m_name + QStringLiteral(":didDisappear"));
}

LoggingWindow::LoggingWindow()
    : window(std::make_unique<Window>())
{
    root = new LoggingController(QStringLiteral("A"), &log);
    nav = new NavigationController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    exposed = QTest::qWaitForWindowExposed(window.get());
    // The log is emptied once the window is shown, so "A:load" and its appearance calls never
    // reach a test.
    log.clear();
}

LoggingWindow::~LoggingWindow() = default;
