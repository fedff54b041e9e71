/*
 * Checks both keychains behind the Keychain interface. The in-memory one keeps one item per
 * service and account, and a later write replaces an earlier one. It can be switched to answer
 * Unavailable. The system one is run with its session bus pointed at nothing. It is then expected
 * to fail fast, to stay unavailable, and to leave no copy of the secret in any file under the home
 * folder.
 */
#include "platform/Keychain.h"
#include "platform/MemoryKeychain.h"
#include "platform/SystemKeychain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Walks the folder and every folder under it, hidden files included, and returns at the first file
// holding the bytes. A file that cannot be opened is passed over.
bool anyFileContains(const QString &folder, const QByteArray &text)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST(MemoryKeychainTest, ItemsAreKeptPerServiceAndAccount)
{
    MemoryKeychain keychain;
    QByteArray data;
    EXPECT_EQ(keychain.read(QStringLiteral("s"), QStringLiteral("a"), data), Keychain::Status::NotFound);
    ASSERT_EQ(keychain.write(QStringLiteral("s"), QStringLiteral("a"), "one"), Keychain::Status::Ok);
    ASSERT_EQ(keychain.write(QStringLiteral("s"), QStringLiteral("b"), "two"), Keychain::Status::Ok);
    // Writing to ("s", "a") again replaces "one" with "three", so the count stays at 2.
    ASSERT_EQ(keychain.write(QStringLiteral("s"), QStringLiteral("a"), "three"), Keychain::Status::Ok);
    ASSERT_EQ(keychain.read(QStringLiteral("s"), QStringLiteral("a"), data), Keychain::Status::Ok);
    EXPECT_EQ(data, "three");
    EXPECT_EQ(keychain.count(), 2);
    EXPECT_EQ(keychain.remove(QStringLiteral("s"), QStringLiteral("a")), Keychain::Status::Ok);
    EXPECT_EQ(keychain.remove(QStringLiteral("s"), QStringLiteral("a")), Keychain::Status::NotFound);
    // Once set unavailable, even the item still stored under ("s", "b") reads as Unavailable.
    keychain.setUnavailable(true);
    EXPECT_EQ(keychain.read(QStringLiteral("s"), QStringLiteral("b"), data), Keychain::Status::Unavailable);
}

// A machine with no session bus (CI, a bare box): the system store answers at once that it is
// not there, keeps answering so without trying again, and nothing lands in a file instead.
TEST(SystemKeychainTest, WithoutASecretStoreNothingIsKeptAndCallsReturnQuickly)
{
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    // The bus address names a socket path that does not exist, so any attempt to connect to the
    // session bus fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pmq-test-bus");
    qunsetenv("DISPLAY");

    // The 3000 given here stays under the 4000 ms bound checked below, with room for the rest of
    // the calls.
    SystemKeychain keychain(3000);
    const QString service = QStringLiteral("pmq-test-unavailable");
    const QByteArray secret = "never-in-the-clear-0815";
    QElapsedTimer clock;
    clock.start();
    const Keychain::Status written = keychain.write(service, service, secret);
    if (written == Keychain::Status::Ok) {
        // This process already talks to a real secret store; leave it as it was.
        (void)keychain.remove(service, service);
        GTEST_SKIP() << "a secret store is reachable from this process";
    }
    EXPECT_EQ(written, Keychain::Status::Unavailable);
    EXPECT_TRUE(keychain.isUnavailable());
    QByteArray data;
    // The read comes after the failed write and must also answer Unavailable, within the same time
    // bound.
    EXPECT_EQ(keychain.read(service, service, data), Keychain::Status::Unavailable);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_FALSE(anyFileContains(QStandardPaths::writableLocation(QStandardPaths::HomeLocation), secret));

    // qgetenv gives a null array when the variable was not set, so in that case the variable is
    // removed instead of set to an empty value.
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    if (!savedDisplay.isNull())
        qputenv("DISPLAY", savedDisplay);
}
