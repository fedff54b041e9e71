/*
 * Exercises KeyChainStore against an in-memory secret store installed as the shared Keychain.
 * Saved text must come back unchanged, saving twice must keep one item, and deleting must be
 * repeatable. Items not written in KeyChainStore's own form must read as nothing. When the store
 * is unavailable, the password must neither be returned nor land in any file under the home
 * folder. The fixture keeps a raw pointer to the store so tests can count and write items
 * directly.
 */
#include "core/KeyChainStore.h"

#include "platform/Keychain.h"
#include "platform/MemoryKeychain.h"
#include "platform/UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Each test starts with an empty in-memory secret store it can look into.
class KeyChainStoreTest : public ::testing::Test
{
protected:
    // The raw pointer is taken before ownership moves into Keychain::setShared. It stays usable
    // only while that store is the shared one, which is until TearDown replaces it.
    void SetUp() override
    {
        auto keychain = std::make_unique<MemoryKeychain>();
        m_keychain = keychain.get();
        Keychain::setShared(std::move(keychain));
    }
    // Installing a fresh empty store means no saved item or unavailable flag carries over into the
    // next test.
    void TearDown() override { Keychain::setShared(std::make_unique<MemoryKeychain>()); }

    MemoryKeychain *m_keychain = nullptr;
};

// Whether any file under `folder` holds `text`.
bool anyFileContains(const QString &folder, const QByteArray &text)
{
    // Hidden files are included and subfolders are walked; files that cannot be opened are skipped
    // rather than treated as failures.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST_F(KeyChainStoreTest, SavedTextComesBackAndDeleteRemovesIt)
{
    const QString password = QStringLiteral("pa'ss \"word\" 密码");
    KeyChainStore::save(KeyChainStore::kUserPassword, password);
    // The constant and the literal "user_password" name the same item, and quotes, spaces and
    // non-ASCII characters must survive the round trip.
    EXPECT_EQ(KeyChainStore::load(QStringLiteral("user_password")), password);

    KeyChainStore::deleteKeyData(KeyChainStore::kUserPassword);
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), std::nullopt);
    EXPECT_EQ(m_keychain->count(), 0);
    KeyChainStore::deleteKeyData(KeyChainStore::kUserPassword); // nothing there: no effect
}

TEST_F(KeyChainStoreTest, SavingAgainReplacesTheOneItem)
{
    KeyChainStore::save(QStringLiteral("k"), QStringLiteral("first"));
    KeyChainStore::save(QStringLiteral("k"), QStringLiteral("second"));
    EXPECT_EQ(KeyChainStore::load(QStringLiteral("k")), QStringLiteral("second"));
    EXPECT_EQ(m_keychain->count(), 1);
}

TEST_F(KeyChainStoreTest, AnEmptyTextIsKeptAsEmpty)
{
    KeyChainStore::save(QStringLiteral("k"), QString());
    EXPECT_EQ(KeyChainStore::load(QStringLiteral("k")), QString());
}

TEST_F(KeyChainStoreTest, AnItemWrittenBySomethingElseReadsAsNothing)
{
    // Plain bytes, and bytes that start with a "pmq-text:1" line but continue with bytes that are
    // not valid UTF-8, must both load as nothing.
    ASSERT_EQ(m_keychain->write(QStringLiteral("k"), QStringLiteral("k"), QByteArray("plain bytes")), Keychain::Status::Ok);
    EXPECT_EQ(KeyChainStore::load(QStringLiteral("k")), std::nullopt);
    ASSERT_EQ(m_keychain->write(QStringLiteral("k"), QStringLiteral("k"), QByteArray("pmq-text:1\n\xff\xfe")), Keychain::Status::Ok);
    EXPECT_EQ(KeyChainStore::load(QStringLiteral("k")), std::nullopt);
}

TEST_F(KeyChainStoreTest, WithoutASecretStoreThePasswordIsNotRememberedAnywhere)
{
    m_keychain->setUnavailable(true);
    const QByteArray secret = "only-in-the-keychain-4711";
    KeyChainStore::save(KeyChainStore::kUserPassword, QString::fromLatin1(secret));
    EXPECT_EQ(KeyChainStore::load(KeyChainStore::kUserPassword), std::nullopt);
    // Synchronising UserDefaults flushes pending settings to disk before the home folder is
    // searched, so any fallback copy of the secret would be found. Once the store is available
    // again it must still hold no items.
    UserDefaults::standard().synchronize();
    EXPECT_FALSE(anyFileContains(QStandardPaths::writableLocation(QStandardPaths::HomeLocation), secret));
    m_keychain->setUnavailable(false);
    EXPECT_EQ(m_keychain->count(), 0);
}
