/*
 * Checks that AppBundle turns a resource name and type into an absolute path inside the build
 * tree's resources folder, where the shipped databases must exist. It also checks that
 * PMQ_RESOURCES_DIR, while set, replaces that folder and that names are then joined as name.type
 * inside it.
 */
#include "core/AppBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppBundleTest, TheBuildTreeResourcesHoldTheShippedDatabases)
{
    const QString area = AppBundle::pathForResource(QStringLiteral("area"), QStringLiteral("db"));
    EXPECT_TRUE(QFileInfo(area).isAbsolute());
    EXPECT_TRUE(QFile::exists(area)) << qPrintable(area);
    EXPECT_TRUE(QFile::exists(AppBundle::pathForResource(QStringLiteral("bank_card_bin"), QStringLiteral("db"))));
}

TEST(AppBundleTest, TheEnvironmentOverridesTheResourcesFolder)
{
    QTemporaryDir dir;
    qputenv("PMQ_RESOURCES_DIR", dir.path().toUtf8());
    EXPECT_EQ(AppBundle::resourcesDirectory(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(AppBundle::pathForResource(QStringLiteral("area"), QStringLiteral("db")), dir.filePath(QStringLiteral("area.db")));
    // The variable is read again on each call, so after it is unset the resources folder is no
    // longer the temporary one.
    qunsetenv("PMQ_RESOURCES_DIR");
    EXPECT_NE(AppBundle::resourcesDirectory(), QDir(dir.path()).absolutePath());
}
