/*
 * Checks how an SMS text is laid out on the server's console. SmsNotice::write is given a phone
 * and a text and must put out five lines: blank, a rule of '=', the shown line, a rule, blank. The
 * parameter table covers a piped console with the phone masked, a terminal where the line is
 * wrapped in escape sequences, and a number that is not a mobile and is shown as it is. The last
 * test asks SampleApi for a code while ConsoleCapture redirects std::cerr, then finds the framed
 * line among whatever else was printed.
 */
#include "SampleApi.h"
#include "SampleServer.h"
#include "SmsNotice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// std::getline drops each '\n', and a final '\n' adds no empty entry: "\n===\nline\n===\n\n"
// splits into "", "===", "line", "===", "".
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool isRule(const std::string &line)
{
    // An empty line fails here through the size check, since find_first_not_of on "" already
    // returns npos.
    return line.size() >= 40 && line.find_first_not_of('=') == std::string::npos;
}

struct NoticeCase
{
    const char *name;
    bool terminal;
    std::string phone;
    std::string shownLine;
};

class SmsNoticeLayoutTest : public ::testing::TestWithParam<NoticeCase>
{
};

// The code line stands apart from whatever the client and its web engine print around it.
TEST_P(SmsNoticeLayoutTest, TheTextStandsAloneBetweenRulesAndBlankLines)
{
    std::ostringstream out;
    SmsNotice::write(out, GetParam().phone, "您的验证码是482913", GetParam().terminal);
    const std::vector<std::string> lines = linesOf(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(isRule(lines[1])) << lines[1];
    // The masked form keeps the first three and last four digits: 13800138000 becomes 138****8000.
    EXPECT_EQ(lines[2], GetParam().shownLine);
    EXPECT_TRUE(isRule(lines[3])) << lines[3];
    EXPECT_EQ(lines[4], "");
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, SmsNoticeLayoutTest,
    ::testing::Values(NoticeCase{"PipedMasksThePhone", false, "13800138000", "sample SMS to 138****8000: 您的验证码是482913"},
                      NoticeCase{"TerminalInReverseVideo", true, "13800138000",
                                 "\033[1;7msample SMS to 138****8000: 您的验证码是482913\033[0m"},
                      NoticeCase{"NotAMobileNumberShownAsItIs", false, "0539123", "sample SMS to 0539123: 您的验证码是482913"}),
    [](const ::testing::TestParamInfo<NoticeCase> &info) { return std::string(info.param.name); });

// Captures what the server writes to its console while alive.
class ConsoleCapture
{
public:
    // m_buffer is declared before m_old, so it is built before this initializer takes its rdbuf().
    ConsoleCapture()
        : m_old(std::cerr.rdbuf(m_buffer.rdbuf()))
    {
    }
    // Restoring std::cerr here means an ASSERT that leaves the scope early still hands the console
    // back.
    ~ConsoleCapture() { std::cerr.rdbuf(m_old); }
    std::string text() const { return m_buffer.str(); }

private:
    std::ostringstream m_buffer;
    std::streambuf *m_old;
};

TEST(SmsNoticeTest, ACodeAskedForIsShownOnTheServersConsoleOnALineOfItsOwn)
{
    SampleApi api(SampleServer::defaultDataDir());
    std::string console;
    {
        // The inner scope ends the capture before any further output or assertion.
        ConsoleCapture capture;
        const SampleApi::Json answer = api.handle("getMobileCode", {{"mobile", "13605390618"}});
        ASSERT_EQ(answer["success"], "0") << answer.dump();
        console = capture.text();
    }
    const std::string code = api.lastSmsCode("13605390618");
    ASSERT_EQ(code.size(), 6u);
    const std::vector<std::string> lines = linesOf(console);
    const auto shown = std::find(lines.begin(), lines.end(), "sample SMS to 136****0618: 您的验证码是" + code);
    ASSERT_NE(shown, lines.end()) << console;
    // Both neighbours are read next, so the line must be neither the first nor the last.
    ASSERT_TRUE(shown != lines.begin() && shown + 1 != lines.end());
    EXPECT_TRUE(isRule(*(shown - 1)));
    EXPECT_TRUE(isRule(*(shown + 1)));
}

} // namespace
