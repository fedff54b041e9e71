#include "platform/FirstFrameProbe.h"

#include <QApplication>
#include <QWidget>

// The floor of the start-up benchmark: an empty phone-sized window, nothing else.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    FirstFrameProbe::installIfRequested(&window);
    window.show();
    return app.exec();
}
