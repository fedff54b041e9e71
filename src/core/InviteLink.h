#pragma once

#include <QString>

#include <optional>

// The registration link that carries an inviter's code: written into the invitation QR code and
// read back by the registration screen's scanner.
class InviteLink
{
public:
    // The link for `inviterID`: the web host's registration page with "inviteID=" and the code as it stands.
    [[nodiscard]] static QString linkWithInviterID(const QString &inviterID);
    // The invitation code read out of a scanned text: what follows the last "inviteid=" (any case),
    // cut at the first "&", upper-cased; nothing when the text holds no such code.
    [[nodiscard]] static std::optional<QString> inviteCodeFromText(const QString &text);

    InviteLink() = delete;
};
