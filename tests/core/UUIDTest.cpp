#include "core/UUID.h"

#include "core/AppBundle.h"
#include "core/KeyChainStore.h"
#include "platform/Keychain.h"
#include "platform/MemoryKeychain.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class UUIDTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto keychain = std::make_unique<MemoryKeychain>();
        m_keychain = keychain.get();
        Keychain::setShared(std::move(keychain));
    }
    void TearDown() override { Keychain::setShared(std::make_unique<MemoryKeychain>()); }

    MemoryKeychain *m_keychain = nullptr;
};

} // namespace

TEST_F(UUIDTest, TheIdentifierIsMadeOnceAndKept)
{
    const QString first = UUID::getUUID();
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
    KeyChainStore::save(AppBundle::bundleIdentifier(), QString());
    const QString made = UUID::getUUID();
    EXPECT_EQ(made.size(), 36);
    EXPECT_EQ(KeyChainStore::load(AppBundle::bundleIdentifier()), made);
}
