/*
 * Checks that a category read from JSON carries its name, its id as text and its sub-category
 * list, with each entry parsed like a standalone sub-category. Display fields such as scroll
 * index, name colour and image names keep their defaults after parsing and are filled only through
 * setters. A parameterised table shows how each odd shape of the list key turns into an empty or
 * filtered list.
 */
#include "model/SearchTypeModel.h"

#include "RecordFixture.h"

namespace {

TEST(SearchTypeModelTest, CategoryWithItsSubCategories)
{
    const SearchTypeModel type = SearchTypeModel::initWithDic(jsonObject(R"({
        "name": "美食", "id": 1, "list": [{"name": "烧烤", "id": 11, "imgURL": "s.png"}, {"name": "火锅", "id": "12"}]
    })"));
    EXPECT_TRUE(readsAs(type.name(), "美食"));
    EXPECT_TRUE(readsAs(type.typeId(), "1"));
    ASSERT_EQ(type.list().size(), 2);
    EXPECT_TRUE(readsAs(type.list().at(0).name(), "烧烤"));
    EXPECT_TRUE(readsAs(type.list().at(0).typeId(), "11"));
    EXPECT_TRUE(readsAs(type.list().at(0).imgURL(), "s.png"));
    // The second entry's id arrives as the string "12" and its imgURL is absent; both read as
    // text, and the absent one reads as empty.
    EXPECT_TRUE(readsAs(type.list().at(1).typeId(), "12"));
    EXPECT_TRUE(readsAs(type.list().at(1).imgURL(), ""));
    EXPECT_TRUE(type.list().at(0).num().isEmpty()) << "nothing sets the count";
    EXPECT_EQ(type.scrollIndex(), 0);
    // A default QColor is invalid, so this shows that parsing never sets a name colour.
    EXPECT_FALSE(type.nameColor().isValid());
}

// One row: a test name, the JSON object text, and the sub-category count expected after parsing.
struct ListCase
{
    const char *name;
    const char *json;
    qsizetype size;
};

class SubTypeListTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(SubTypeListTest, AnEmptyListNotNoList)
{
    EXPECT_EQ(SearchTypeModel(jsonObject(GetParam().json)).list().size(), GetParam().size);
}

// Only object elements survive: in the last row the number and the string are dropped and the one
// object stays, giving size 1.
INSTANTIATE_TEST_SUITE_P(Lists, SubTypeListTest,
                         ::testing::Values(ListCase{"missing", R"({"name": "a"})", 0},
                                           ListCase{"empty", R"({"list": []})", 0},
                                           ListCase{"null", R"({"list": null})", 0},
                                           ListCase{"notAList", R"({"list": {"name": "x"}})", 0},
                                           ListCase{"nonObjectsSkipped", R"({"list": [1, "x", {"id": 3}]})", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SearchTypeModelTest, DisplayFieldsAreSetByHand)
{
    SearchTypeModel type;
    type.setName(QStringLiteral("美食"));
    type.setTypeId(QStringLiteral("1001"));
    type.setScrollIndex(2);
    type.setBigImageName(QStringLiteral("meishi_big"));
    type.setNameColor(QColor(255, 157, 44));
    type.setPageCtrlSelectedImageName(QStringLiteral("dot_on"));
    type.setPageCtrlUnselectImageName(QStringLiteral("dot_off"));
    SearchSubTypeModel sub;
    sub.setNum(QStringLiteral("3"));
    type.setList({sub});
    EXPECT_TRUE(readsAs(type.typeId(), "1001"));
    EXPECT_EQ(type.scrollIndex(), 2);
    EXPECT_TRUE(readsAs(type.bigImageName(), "meishi_big"));
    EXPECT_EQ(type.nameColor(), QColor(255, 157, 44));
    EXPECT_TRUE(readsAs(type.pageCtrlSelectedImageName(), "dot_on"));
    EXPECT_TRUE(readsAs(type.pageCtrlUnselectImageName(), "dot_off"));
    ASSERT_EQ(type.list().size(), 1);
    EXPECT_TRUE(readsAs(type.list().at(0).num(), "3"));
}

} // namespace
