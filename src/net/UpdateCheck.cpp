/*
 * Asks the server whether a newer client exists, outside the BaseNetApi request path. start builds
 * the GET URL and sends it through the shared NetworkAgent with the usual timeout. When the reply
 * finishes, readAnswer parses the body, and offer is called only when an update is announced.
 */
#include "net/UpdateCheck.h"

#include "net/BaseNetApi.h"
#include "net/NetworkAgent.h"

#include "core/DictionaryAdditional.h"
#include "platform/TransferDeadline.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

QUrl UpdateCheck::requestUrl()
{
    QUrl url(BaseNetApi::baseUrl() + QStringLiteral("getUpdate"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("clientType"), kClientType);
    query.addQueryItem(QStringLiteral("version"), kVersion);
    url.setQuery(query);
    return url;
}

std::optional<UpdateCheck::Answer> UpdateCheck::readAnswer(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonObject fields = data.toObject();
    Answer answer;
    // Only "1" marks an update. Only "0" under "isCompel" sets mayDecline, so a missing or other
    // value leaves it false. The two-character "\n" sequences in the text become real line breaks.
    answer.isUpdate = strForKey(fields, QStringLiteral("isUpdate")) == QLatin1String("1");
    answer.mayDecline = strForKey(fields, QStringLiteral("isCompel")) == QLatin1String("0");
    answer.updateInfo = strForKey(fields, QStringLiteral("updateInfo")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return answer;
}

void UpdateCheck::start(QObject *context, std::function<void(const Answer &)> offer)
{
    QNetworkRequest request(requestUrl());
    const QUrl url = request.url();
    // Only a server address the settings accept is asked (https, or http where allowed).
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && !BaseNetApi::allowInsecureHttp()))
        return;
    QNetworkReply *reply = NetworkAgent::shared().manager()->get(request);
    TransferDeadline::arm(reply, BaseNetApi::kTimeoutSeconds);
    QPointer<QObject> guard(context);
    // The check ends with the screen that asked: a reply left running would outlive it.
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
    // The reply is queued for deletion first so it is freed on every path. A null context gives a
    // null guard from the start, so offer then never runs. An aborted reply ends here with an
    // error.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, offer = std::move(offer)] {
        reply->deleteLater();
        if (!guard || reply->error() != QNetworkReply::NoError)
            return;
        const std::optional<Answer> answer = readAnswer(reply->readAll());
        if (answer && answer->isUpdate && offer)
            offer(*answer);
    });
}
