#include "platform/FirstFrameProbe.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    WebView::prepareApplication();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    window.setWindowTitle(QStringLiteral("拼便宜"));
    FirstFrameProbe::installIfRequested(&window);
    window.show();
    return app.exec();
}
