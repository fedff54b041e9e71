#pragma once

#include "net/BaseNetApi.h"

#include <QImage>
#include <QString>

#include <optional>

// Uploads an avatar as a multipart form (kept for completeness: avatars go to object storage).
class UploadFaceNetApi : public BaseNetApi
{
    Q_OBJECT
public:
    // An upload of `image`.
    explicit UploadFaceNetApi(const QImage &image, QObject *parent = nullptr);

    // "postPortrait".
    [[nodiscard]] QString requestUrl() const override;
    // POST.
    [[nodiscard]] int requestMethod() const override;
    // The session id only when a session-expiry delegate is set (sent as a form field).
    [[nodiscard]] QVariantMap requestArgument() const override;
    // Always a multipart form.
    [[nodiscard]] bool hasMultipartBody() const override;
    // The image as JPEG at quality 0.9, part "data", file name "image", type "image/jpeg".
    void appendMultipartParts(QHttpMultiPart *body) const override;

    // "data"."imgUrl" when "data" is an object and holds it, else nothing.
    [[nodiscard]] std::optional<QString> getImageURL() const;
    // Keeps the answer's avatar address as the signed-in user's, only while the session the
    // upload was sent for is still signed in; whether it was kept.
    bool saveImageURL() const;

    // The image to upload.
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
};
