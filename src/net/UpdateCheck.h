#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The version check of the home page: a plain GET of "getUpdate" on the API base URL with the
// client type and the built-in version, outside the request layer (no envelope check, no HUD).
class UpdateCheck
{
public:
    // What the server says about a newer version.
    struct Answer
    {
        // Whether a newer version exists ("isUpdate" "1").
        bool isUpdate = false;
        // Whether the user may decline it ("isCompel" "0"; anything else or nothing forces it).
        bool mayDecline = false;
        // The alert's text, with every backslash-"n" pair turned into a line break.
        QString updateInfo;
    };
    // The client type sent.
    static inline const QString kClientType = QStringLiteral("1");
    // The application's version number sent.
    static inline const QString kVersion = QStringLiteral("322");

    // The whole URL asked: the request layer's base URL, "getUpdate" and the two arguments.
    [[nodiscard]] static QUrl requestUrl();
    // Reads an answer body: nothing unless it is a JSON object whose "data" is an object.
    [[nodiscard]] static std::optional<Answer> readAnswer(const QByteArray &body);
    // Sends the check; `offer` runs on the GUI thread only when a newer version exists, and
    // only while `context` lives; the request is stopped when `context` goes. Failures and
    // other answers end silently.
    static void start(QObject *context, std::function<void(const Answer &answer)> offer);

    UpdateCheck() = delete;
};
