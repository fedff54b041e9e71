/*
 * Checks the dictionary helpers against one JSON fixture holding every JSON kind. strForKey must
 * turn each value into text and never return a null string. numForKey must yield a number only for
 * numbers and booleans, and isNonEmptyValue must reject null, missing and empty values across
 * QString, C strings, QJsonValue and QVariant. setCustomString must skip empty values so an
 * earlier entry survives. The helpers are exercised on both a QJsonObject and the QVariantMap made
 * from it, so both overloads are held to the same rules.
 */
#include "core/DictionaryAdditional.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Builds a fresh object on every call, so no test can disturb another. "big" needs more than 32
// bits and "huge" has more digits than a double holds exactly, so their expected texts only match
// if the integer digits are kept and not rounded or written with an exponent.
QJsonObject fixture()
{
    return QJsonDocument::fromJson(R"({
        "text": "abc", "empty": "", "null": null, "int": 12, "half": 0.5, "negative": -3,
        "big": 13800138000, "huge": 12345678901234567, "yes": true, "no": false,
        "array": [1, 2], "object": {"a": 1}, "numberText": "12"
    })").object();
}

// One row of the parameterised table: name becomes the test's suffix, key is looked up in the
// fixture, and expected is the exact text strForKey must return.
struct StrCase
{
    const char *name;
    const char *key;
    const char *expected;
};

class StrForKeyTest : public ::testing::TestWithParam<StrCase>
{
};

// Each case runs twice, once on the JSON object and once on its variant map. Each run also
// requires a non-null QString even where the expected text is empty, so absent or non-scalar
// values still give an empty string rather than nothing.
TEST_P(StrForKeyTest, ReadsEveryKindAsText)
{
    const StrCase &c = GetParam();
    const QString key = QString::fromUtf8(c.key);
    const QString value = strForKey(fixture(), key);
    EXPECT_EQ(value.toStdString(), c.expected);
    EXPECT_FALSE(value.isNull()) << "never nothing";
    // The same rule holds for a variant map made from the same JSON.
    EXPECT_EQ(strForKey(fixture().toVariantMap(), key).toStdString(), c.expected);
}

// Booleans read as "1" and "0", while null, arrays, objects and missing keys all give empty text.
// The lambda names each instance after its name field, so a failure shows a suffix such as
// jsonNull.
INSTANTIATE_TEST_SUITE_P(Values, StrForKeyTest,
                         ::testing::Values(StrCase{"text", "text", "abc"}, StrCase{"integer", "int", "12"},
                                           StrCase{"fraction", "half", "0.5"}, StrCase{"negative", "negative", "-3"},
                                           StrCase{"phoneSizedNumber", "big", "13800138000"},
                                           StrCase{"beyondDoublePrecision", "huge", "12345678901234567"},
                                           StrCase{"true", "yes", "1"}, StrCase{"false", "no", "0"},
                                           StrCase{"emptyString", "empty", ""}, StrCase{"jsonNull", "null", ""},
                                           StrCase{"array", "array", ""}, StrCase{"object", "object", ""},
                                           StrCase{"missing", "missing", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// When there is no number, numForKey returns something that tests as false: the string "12" is not
// parsed, while true counts as 1.0. numForKeyToString formats the number, giving "0.5" for 0.5,
// and gives nothing for text.
TEST(NumForKeyTest, OnlyNumbersAreNumbers)
{
    const QJsonObject dic = fixture();
    EXPECT_EQ(numForKey(dic, QStringLiteral("int")), 12.0);
    EXPECT_EQ(numForKey(dic, QStringLiteral("yes")), 1.0);
    EXPECT_FALSE(numForKey(dic, QStringLiteral("numberText")));
    EXPECT_FALSE(numForKey(dic, QStringLiteral("null")));
    EXPECT_FALSE(numForKey(dic, QStringLiteral("missing")));
    EXPECT_EQ(numForKeyToString(dic, QStringLiteral("half")), QStringLiteral("0.5"));
    EXPECT_FALSE(numForKeyToString(dic, QStringLiteral("text")));

    const QVariantMap map = dic.toVariantMap();
    EXPECT_EQ(numForKey(map, QStringLiteral("int")), 12.0);
    EXPECT_FALSE(numForKey(map, QStringLiteral("numberText")));
    EXPECT_FALSE(numForKey(map, QStringLiteral("null")));
}

// A value counts only when it is present, not null and not empty. The integer 0, the text "0" and
// a non-empty array all count; a default QVariant, a variant holding nullptr, a null QString and a
// variant wrapping a JSON null do not.
TEST(IsNonEmptyValueTest, PresentNotNullNotEmpty)
{
    EXPECT_TRUE(isNonEmptyValue(QStringLiteral("a")));
    EXPECT_FALSE(isNonEmptyValue(QString()));
    EXPECT_FALSE(isNonEmptyValue(QStringLiteral("")));
    EXPECT_FALSE(isNonEmptyValue(static_cast<const char *>(nullptr)));
    EXPECT_FALSE(isNonEmptyValue(""));
    EXPECT_TRUE(isNonEmptyValue("x"));

    const QJsonObject dic = fixture();
    EXPECT_TRUE(isNonEmptyValue(dic.value(QStringLiteral("text"))));
    EXPECT_TRUE(isNonEmptyValue(dic.value(QStringLiteral("int"))));
    EXPECT_TRUE(isNonEmptyValue(dic.value(QStringLiteral("array"))));
    EXPECT_FALSE(isNonEmptyValue(dic.value(QStringLiteral("empty"))));
    EXPECT_FALSE(isNonEmptyValue(dic.value(QStringLiteral("null"))));
    EXPECT_FALSE(isNonEmptyValue(dic.value(QStringLiteral("missing"))));

    EXPECT_FALSE(isNonEmptyValue(QVariant()));
    EXPECT_FALSE(isNonEmptyValue(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(isNonEmptyValue(QVariant(QString())));
    EXPECT_FALSE(isNonEmptyValue(QVariant(QJsonValue(QJsonValue::Null))));
    EXPECT_TRUE(isNonEmptyValue(QVariant(0)));
    EXPECT_TRUE(isNonEmptyValue(QVariant(QStringLiteral("0"))));
}

// setCustomString takes the value before the key and writes only non-empty values, so an empty or
// null value neither adds the key nor overwrites an earlier value, while a non-empty one replaces
// it. The strForKey lookup of the JSON null gives "" here, so it too leaves "page" at "1".
TEST(SetCustomStringTest, LeavesOutEmptyValuesAndKeepsEarlierOnes)
{
    QVariantMap args;
    setCustomString(args, QStringLiteral("1"), QStringLiteral("page"));
    setCustomString(args, QStringLiteral(""), QStringLiteral("keyword"));
    setCustomString(args, QString(), QStringLiteral("type"));
    EXPECT_EQ(args.keys(), QStringList{QStringLiteral("page")});

    setCustomString(args, QStringLiteral(""), QStringLiteral("page"));
    setCustomString(args, strForKey(fixture(), QStringLiteral("null")), QStringLiteral("page"));
    EXPECT_EQ(args.value(QStringLiteral("page")).toString(), QStringLiteral("1"));

    setCustomString(args, QStringLiteral("2"), QStringLiteral("page"));
    EXPECT_EQ(args.value(QStringLiteral("page")).toString(), QStringLiteral("2"));

    QJsonObject json;
    setCustomString(json, QStringLiteral(""), QStringLiteral("a"));
    setCustomString(json, QStringLiteral("x"), QStringLiteral("b"));
    EXPECT_EQ(json.keys(), QStringList{QStringLiteral("b")});
}

} // namespace
