/*
 * Tests UUID::getUUID, which makes one identifier and keeps it in the keychain under the bundle
 * identifier. When the keychain is unavailable it keeps the identifier in the user defaults under
 * kDeviceId instead. Before each test the fixture installs a fresh in-memory keychain and removes
 * the defaults key, so no identifier is stored yet. Afterwards it installs another empty keychain.
 */
#include "core/UUID.h"

#include "core/AppBundle.h"
#include "core/AppKeys.h"
#include "core/KeyChainStore.h"
#include "platform/Keychain.h"
#include "platform/MemoryKeychain.h"
#include "platform/UserDefaults.h"

#include <QSettings>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class UUIDTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move, so tests can still switch the keychain's
        // availability after Keychain owns it.
        auto keychain = std::make_unique<MemoryKeychain>();
        m_keychain = keychain.get();
        Keychain::setShared(std::move(keychain));
        UserDefaults::standard().removeObjectForKey(AppKeys::kDeviceId);
    }
    void TearDown() override { Keychain::setShared(std::make_unique<MemoryKeychain>()); }

    MemoryKeychain *m_keychain = nullptr;
};

} // namespace

TEST_F(UUIDTest, TheIdentifierIsMadeOnceAndKept)
{
    const QString first = UUID::getUUID();
    // The identifier is uppercase hex in 8-4-4-4-12 groups, 36 characters with the dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(first)
                    .hasMatch())
        << qPrintable(first);
    EXPECT_EQ(UUID::getUUID(), first);
    EXPECT_EQ(KeyChainStore::load(AppBundle::bundleIdentifier()), first);
}

TEST_F(UUIDTest, AfterTheItemIsGoneANewOneIsMadeAndKept)
{
    const QString first = UUID::getUUID();
    KeyChainStore::deleteKeyData(AppBundle::bundleIdentifier());
    const QString second = UUID::getUUID();
    EXPECT_NE(second, first);
    EXPECT_EQ(UUID::getUUID(), second);
}

TEST_F(UUIDTest, AStoredEmptyTextCountsAsMissing)
{
    // An empty string stored under the key counts as no item, so a new 36-character identifier is
    // made and written over it.
    KeyChainStore::save(AppBundle::bundleIdentifier(), QString());
    const QString made = UUID::getUUID();
    EXPECT_EQ(made.size(), 36);
    EXPECT_EQ(KeyChainStore::load(AppBundle::bundleIdentifier()), made);
}

TEST_F(UUIDTest, WithoutASecretStoreTheIdentifierIsKeptInTheDefaultsAcrossRestarts)
{
    m_keychain->setUnavailable(true);
    const QString first = UUID::getUUID();
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(UUID::getUUID(), first) << "a new identifier at every call";
    // What a restart reads: the defaults file as it is on disk.
    const QSettings onDisk(UserDefaults::standard().fileName(), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(AppKeys::kDeviceId).toString(), first);
    EXPECT_EQ(UUID::getUUID(), first);

    // Once a store runs, the same identifier moves into it.
    m_keychain->setUnavailable(false);
    // On the first call after the keychain is available again, the identifier moves from the
    // defaults into the keychain and the defaults key is removed, so it stays the same across the
    // change of store.
    EXPECT_EQ(UUID::getUUID(), first);
    EXPECT_EQ(KeyChainStore::load(AppBundle::bundleIdentifier()), first);
    EXPECT_FALSE(UserDefaults::standard().hasKey(AppKeys::kDeviceId));
    EXPECT_EQ(UUID::getUUID(), first);
}
