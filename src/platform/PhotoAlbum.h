#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The phone's saved-photos album, where the app may write pictures once the user has allowed
// it. The stand-in writes each picture as a PNG file into an album folder of the client's data
// location and adds it to the photo library. Tests script the user's decision and a failing write.
class PhotoAlbum
{
public:
    // The user's decision on album access.
    enum class Authorization { NotDetermined, Denied, Authorized };
    // Told on the GUI thread once a write has ended: an empty text when it succeeded, else why it failed.
    using Completion = std::function<void(const QString &error)>;

    // The album of this run.
    static PhotoAlbum &shared();

    // Writes `image` on a background thread (the caller takes the picture on the GUI thread);
    // `completion` then runs on the GUI thread, unless `context` has gone away by then. The first
    // write asks the user for access; without access nothing is written.
    void writeImage(const QImage &image, QObject *context, Completion completion);

    // The decision held now.
    Authorization authorizationStatus() const;
    // Sets the decision (tests; the phone's settings page in the product).
    void setAuthorizationStatus(Authorization status);
    // What the user answers when asked (allow unless a test says otherwise).
    void setUserChoice(bool allow);
    // Makes the next write fail with `error` (tests: a full disk); an empty text clears it.
    void setNextWriteError(const QString &error);

    // The folder the pictures are written to.
    QString albumFolder() const;
    // The album's picture files, newest first.
    QStringList savedFiles() const;

private:
    PhotoAlbum() = default;

    Authorization m_status = Authorization::NotDetermined;
    bool m_userChoice = true;
    QString m_nextError;
    int m_written = 0;
};
