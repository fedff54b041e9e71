/*
 * Formats the notice of a sample SMS: the masked phone and the text framed by rules and blank
 * lines. `write` takes any stream, and `toConsole` feeds it standard error, with highlighting only
 * when isatty says that is a terminal.
 */
#include "SmsNotice.h"

#include <iostream>

#include <unistd.h>

namespace {
const char kRule[] = "================================================================";
const char kHighlight[] = "\033[1;7m";
const char kPlain[] = "\033[0m";
} // namespace

void SmsNotice::write(std::ostream &out, const std::string &phone, const std::string &text, bool terminal)
{
    const std::string line = "sample SMS to " + maskedPhone(phone) + ": " + text;
    out << '\n' << kRule << '\n';
    if (terminal)
        out << kHighlight << line << kPlain << '\n';
    else
        out << line << '\n';
    // Flushed at once: the user is waiting for this line.
    out << kRule << "\n\n" << std::flush;
}

void SmsNotice::toConsole(const std::string &phone, const std::string &text)
{
    write(std::cerr, phone, text, ::isatty(STDERR_FILENO) == 1);
}

std::string SmsNotice::maskedPhone(const std::string &phone)
{
    // Keeps the first three and last four characters of an eleven-character text, so 13812348000
    // becomes 138****8000.
    return phone.size() == 11 ? phone.substr(0, 3) + "****" + phone.substr(7) : phone;
}
