#pragma once

#include "platform/ImagePickerAsset.h"

#include <QList>

// The sample photos the running client's photo library holds (the setting "sample_album"):
// a few pictures drawn for the client and an invitation QR code of the sample server's user,
// so the scanner's "相册" has a code to read.
class SampleAlbum
{
public:
    // The invitation code the sample server's sample user hands out.
    static inline const QString kSampleInviterId = QStringLiteral("PMQ100001");

    // The sample photos, newest first: the invitation card, then the drawn pictures.
    [[nodiscard]] static QList<ImagePickerAsset> photos();
    // A photo-like card holding the QR code of `text`.
    [[nodiscard]] static QImage invitationCard(const QString &text);

    SampleAlbum() = delete;
};
