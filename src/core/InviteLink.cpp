/*
 * Builds the invitation registration link and reads a code back out of scanned text. The reader
 * lower-cases the whole text before it searches, so the returned code is upper-cased whatever case
 * it was scanned in.
 */
#include "core/InviteLink.h"

#include "platform/AppSettings.h"

QString InviteLink::linkWithInviterID(const QString &inviterID)
{
    return AppSettings::shared().webHost() + QStringLiteral("/pmq/resources/wap/register.html?inviteID=") + inviterID;
}

std::optional<QString> InviteLink::inviteCodeFromText(const QString &text)
{
    static const QString marker = QStringLiteral("inviteid=");
    const QString lower = text.toLower();
    const qsizetype at = lower.lastIndexOf(marker);
    if (lower.isEmpty() || at < 0)
        return std::nullopt;
    // Example: "...?a=1&inviteID=ab12&x=2" is lower-cased, the rest "ab12&x=2" is cut at "&", and
    // the result is "AB12".
    QString rest = lower.mid(at + marker.size());
    const qsizetype amp = rest.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        rest = rest.left(amp);
    if (rest.isEmpty())
        return std::nullopt;
    return rest.toUpper();
}
