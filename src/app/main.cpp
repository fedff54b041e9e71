#include "app/AppDelegate.h"

#include "platform/FirstFrameProbe.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    WebView::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("pmq"));
    QApplication::setApplicationName(QStringLiteral("pmq"));
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    // The launch advertisement lies over the first screen, so it is what paints first.
    FirstFrameProbe::installIfRequested(delegate.lunchView() ? delegate.lunchView() : delegate.window());
    return app.exec();
}
