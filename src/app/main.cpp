/*
 * Starts the application: it prepares web views, builds the QApplication and app singleton with
 * its delegate, installs optional probes, then runs the event loop.
 */
#include "app/AppDelegate.h"
#include "app/CommunityPageProbe.h"

#include "platform/Application.h"
#include "platform/FirstFrameProbe.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Runs before the QApplication exists, since web-view setup must precede it.
    WebView::prepareApplication();
    QApplication qapp(argc, argv);
    Application::configure(qapp);
    Application &app = Application::shared();
    app.setParent(&qapp);
    auto *delegate = new AppDelegate;
    app.setDelegate(delegate);
    // A failed launch exits with status 1 before any event loop runs.
    if (!app.finishLaunching())
        return 1;
    // The launch advertisement lies over the first screen, so it is what paints first.
    FirstFrameProbe::installIfRequested(delegate->lunchView() ? delegate->lunchView() : delegate->window());
    CommunityPageProbe::installIfRequested(delegate);
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, [&app] { app.terminate(); });
    const int result = QApplication::exec();
    // The delegate is detached only after the event loop has returned.
    app.setDelegate(nullptr);
    return result;
}
