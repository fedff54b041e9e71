/*
 * Checks that a new search condition starts with an empty keyword, and that each text value the
 * nearby tab stores through a setter comes back unchanged from its getter.
 */
#include "model/SearchConditionModel.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchConditionModelTest, HoldsWhatTheNearbyTabSets)
{
    SearchConditionModel condition;
    // Only the keyword's starting value is checked; every other field is set before it is read.
    EXPECT_TRUE(condition.keyword().isEmpty());
    condition.setArea(QStringLiteral("371300"));
    condition.setBlock(QStringLiteral("371302"));
    condition.setType(QStringLiteral("11"));
    condition.setSort(QStringLiteral("1"));
    condition.setKeyword(QStringLiteral("烧烤"));
    condition.setPage(QStringLiteral("2"));
    // Coordinates are stored and returned as text exactly as given, for example "118.35".
    condition.setLongitude(QStringLiteral("118.35"));
    condition.setLatitude(QStringLiteral("35.05"));
    EXPECT_EQ(condition.area(), QStringLiteral("371300"));
    EXPECT_EQ(condition.block(), QStringLiteral("371302"));
    EXPECT_EQ(condition.type(), QStringLiteral("11"));
    EXPECT_EQ(condition.sort(), QStringLiteral("1"));
    EXPECT_EQ(condition.keyword(), QStringLiteral("烧烤"));
    EXPECT_EQ(condition.page(), QStringLiteral("2"));
    EXPECT_EQ(condition.longitude(), QStringLiteral("118.35"));
    EXPECT_EQ(condition.latitude(), QStringLiteral("35.05"));
}

} // namespace
