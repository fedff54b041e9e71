#include "support/ResetAfterEachTest.h"

#include "platform/Keychain.h"
#include "platform/MemoryKeychain.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// One QApplication for the whole suite, on the offscreen platform so no display is needed.
// When GoogleTest only lists the tests (ctest's discovery) no application is made.
int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    // Each test leaves the next one a new install, so the program passes run whole as well as
    // one suite at a time (as ctest runs it), in any order.
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Shanghai");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Every test process gets its own data, cache and config folders, so tests that run in
    // parallel never share user defaults, databases or caches.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pmq-test-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("HOME", root);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    WebView::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("pmq-tests"));
    QApplication::setApplicationName(QStringLiteral("pmq-tests"));
    // Secrets stay in memory: tests never touch the machine's secret store.
    Keychain::setShared(std::make_unique<MemoryKeychain>());
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    QApplication::setFont(font);
    const int result = RUN_ALL_TESTS();
    // What the last tests handed to deleteLater() goes now, while the application still exists:
    // nothing would delete it afterwards, and the leak check would count it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
