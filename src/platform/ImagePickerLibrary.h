#pragma once

#include "platform/ImagePickerAsset.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The phone's photo library, stood in for by the client's sample photos (when the running
// client is configured with them) and the pictures of the user's Pictures folder, or, in tests,
// by the photos a test puts in.
class ImagePickerLibrary
{
public:
    // The library of this run.
    static ImagePickerLibrary &shared();

    // Every photo, newest first.
    QList<ImagePickerAsset> assets() const;
    // Replaces the library's photos (tests); an empty value goes back to the Pictures folder.
    void setAssets(std::optional<QList<ImagePickerAsset>> assets);
    // Puts the photos `make` gives ahead of the Pictures folder; they are made on first use.
    void setSamplePhotos(std::function<QList<ImagePickerAsset>()> make);
    // A library of `count` drawn photos, named "photo-1" ... (tests and demos).
    static QList<ImagePickerAsset> drawnAssets(int count);
    // Adds a photo taken with the camera (the system saves camera pictures to the library).
    void addAsset(const ImagePickerAsset &asset);

private:
    ImagePickerLibrary() = default;
    QList<ImagePickerAsset> folderAssets() const;

    std::function<QList<ImagePickerAsset>()> m_makeSamples;
    mutable std::optional<QList<ImagePickerAsset>> m_samples;
    std::optional<QList<ImagePickerAsset>> m_override;
    QList<ImagePickerAsset> m_added;
};
