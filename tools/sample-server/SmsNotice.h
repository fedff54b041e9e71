#pragma once

#include <iosfwd>
#include <string>

// How the sample server shows an SMS text it "sends": the user must find the code in a console
// full of other programs' lines, so the text stands apart between rules and blank lines, and on a
// terminal in reverse video. The phone number is shown masked, as a real SMS log would keep it.
class SmsNotice
{
public:
    // Writes the notice of `text` sent to `phone`; `terminal` adds the highlighting escape codes.
    static void write(std::ostream &out, const std::string &phone, const std::string &text, bool terminal);
    // Writes the notice to the server's console (standard error), highlighted when that is a terminal.
    static void toConsole(const std::string &phone, const std::string &text);
    // "138****8000" for an eleven-digit phone number; anything else unchanged.
    static std::string maskedPhone(const std::string &phone);
};
