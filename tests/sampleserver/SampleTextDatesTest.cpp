// The texts the sample data ships with (messages, notices, posts, deals, activities, ratings) are
// shown on dates the server moves to the weeks before its first start: a text that named a day
// of the calendar, a month, a season or a holiday would soon contradict the date beside it. The
// weekdays they name stay true, as the dates move by whole weeks.
#include "SampleServer.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The words of `text` that name a day of the calendar ("9月10日", "8月", "15日", "本月15号"),
// a season or a holiday. Durations ("7日内", "一日游", "3个月", "1-3个工作日"), weekdays,
// "节假日", "次日" and house numbers ("沂蒙路10号") are none.
QStringList datedWordsIn(const QString &text)
{
    static const QRegularExpression dated(QStringLiteral(
        // A month, with its day when it has one.
        "(?<![0-9０-９一二三四五六七八九十])(?:[0-9０-９]{1,2}|[一二三四五六七八九十]{1,3})\\s*月(?:\\s*(?:[0-9０-９]{1,2}|[一二三四五六七八九十]{1,3})\\s*[日号])?"
        // A day of the month alone.
        "|(?:本|上|下|每)月\\s*[0-9０-９]{1,2}\\s*[日号]"
        "|(?<![0-9０-９一二三四五六七八九十百.:\\-])(?:[0-9０-９]{1,2}|[一二三四五六七八九十]{1,3})\\s*日(?![内游])"
        // Seasons and holidays.
        "|春季|夏季|秋季|冬季|春天|夏天|秋天|冬天|春日|夏日|秋日|冬日|开学季|毕业季|寒假|暑假|小长假|黄金周"
        "|新春|春节|元旦|元宵|清明|端午|七夕|中秋|国庆|重阳|腊八|除夕|跨年|圣诞|情人节|劳动节|儿童节|教师节|母亲节|父亲节"
        "|年货|年夜饭|月饼|粽子|汤圆|双十一|双11|双十二|双12"));
    QStringList found;
    for (QRegularExpressionMatchIterator it = dated.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// --- what counts as naming a date ---

struct TextCase
{
    const char *name;
    const char *text;
    bool dated;
};

void PrintTo(const TextCase &row, std::ostream *out)
{
    *out << row.name;
}

class DatedWordsTest : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(DatedWordsTest, FindsDaysMonthsSeasonsAndHolidaysAndNothingElse)
{
    const QStringList found = datedWordsIn(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(!found.isEmpty(), GetParam().dated) << GetParam().text << ": " << found.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, DatedWordsTest,
                         ::testing::Values(TextCase{"MonthAndDay", "您的账号于9月10日08:30在一台新设备上登录", true},
                                           TextCase{"MonthAndDayAsNumber", "活动截至12月31号", true},
                                           TextCase{"MonthAlone", "8月会员日", true},
                                           TextCase{"MonthInChineseNumerals", "十一月起", true},
                                           TextCase{"DayOfTheMonth", "本月15号起营业时间调整", true},
                                           TextCase{"DayAlone", "平台将于29日凌晨2:00至4:00进行系统升级", true},
                                           TextCase{"Season", "冬季特惠", true},
                                           TextCase{"SchoolSeason", "开学季来啦！", true},
                                           TextCase{"Holiday", "国庆期间照常营业", true},
                                           TextCase{"HolidayFood", "中秋月饼礼盒", true},
                                           TextCase{"FestivalGoods", "沂蒙特产 年货提前购", true},
                                           TextCase{"ValidForDays", "购买后7日内有效", false},
                                           TextCase{"WorkingDays", "1-3个工作日到账", false},
                                           TextCase{"DayTrip", "蒙山一日游攻略", false},
                                           TextCase{"ForMonths", "有效期3个月", false},
                                           TextCase{"MonthCard", "舞动青春舞蹈室月卡", false},
                                           TextCase{"HouseNumber", "临沂市兰山区沂蒙路10号", false},
                                           TextCase{"SpacedHouseNumber", "临沂市兰山区沂蒙路 100 号", false},
                                           TextCase{"Weekdays", "周一至周日可用，周末人多", false},
                                           TextCase{"PublicHolidays", "法定节假日需补差价", false},
                                           TextCase{"NextDay", "16:00-次日01:00", false},
                                           TextCase{"Today", "已于今天19:40完成消费", false},
                                           TextCase{"ATime", "2016-09-10 08:31", false},
                                           TextCase{"ADealsTerm", "2016-01-01至2027-12-31", false}),
                         [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// --- the shipped texts ---

namespace {

// Calls `visit` with every text of `data` and its place ("/messages/pmq_sample/6/content").
template <class Visit>
void eachText(const Json &data, const std::string &place, const Visit &visit)
{
    if (data.is_string()) {
        visit(place, data.get<std::string>());
    } else if (data.is_array()) {
        for (std::size_t i = 0; i < data.size(); ++i)
            eachText(data[i], place + '/' + std::to_string(i), visit);
    } else if (data.is_object()) {
        for (const auto &[key, value] : data.items())
            eachText(value, place + '/' + key, visit);
    }
}

// The data files the server reads, by name.
std::vector<std::string> dataFiles()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(SampleServer::defaultDataDir())) {
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedTextTest : public ::testing::TestWithParam<std::string>
{
};

} // namespace

TEST_P(ShippedTextTest, NamesNoDayMonthSeasonOrHoliday)
{
    std::ifstream in(SampleServer::defaultDataDir() / GetParam());
    const Json data = Json::parse(in, nullptr, false);
    ASSERT_FALSE(data.is_discarded()) << GetParam();
    eachText(data, "", [&](const std::string &place, const std::string &text) {
        const QStringList found = datedWordsIn(QString::fromStdString(text));
        EXPECT_TRUE(found.isEmpty()) << GetParam() << place << " names " << found.join(QStringLiteral(", ")).toStdString() << ": " << text;
    });
}

INSTANTIATE_TEST_SUITE_P(DataFiles, ShippedTextTest, ::testing::ValuesIn(dataFiles()), [](const ::testing::TestParamInfo<std::string> &info) {
    std::string name = info.param.substr(0, info.param.find('.'));
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});
