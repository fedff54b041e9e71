#include "platform/PaymentSandbox.h"

#include "platform/ActionSheet.h"
#include "platform/AppSettings.h"
#include "platform/CookieStore.h"
#include "platform/Hud.h"
#include "platform/OneShotBody.h"
#include "platform/TransferDeadline.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

const QString kSheetName = QStringLiteral("paymentSandboxSheet");
// The spinner while the notice is out.
const QString kNoticeText = QStringLiteral("正在通知模拟收银台…");
// Which payment a sheet on screen is for.
const char *const kPrepayIdProperty = "prepayId";

QNetworkAccessManager *network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // The sandbox hands its sheet a one-time token for each payment as a cookie of its own
        // path, with the answer that prepared it; the notice brings it back.
        CookieStore::attachTo(manager);
    }
    return manager;
}

QString resultText(PaymentSandbox::Outcome outcome)
{
    switch (outcome) {
    case PaymentSandbox::Outcome::Success:
        return QStringLiteral("success");
    case PaymentSandbox::Outcome::Failure:
        return QStringLiteral("fail");
    case PaymentSandbox::Outcome::Cancel:
    case PaymentSandbox::Outcome::Unknown:
        break;
    }
    return QStringLiteral("cancel");
}

// What the sheet names the payment by: an Alipay order string by its trade number, anything
// else as it is (cut to its end when long).
QString shortened(const QString &reference)
{
    static const QRegularExpression tradeNo(QStringLiteral("out_trade_no=\"([^\"]*)\""));
    const QRegularExpressionMatch match = tradeNo.match(reference);
    if (match.hasMatch())
        return match.captured(1);
    return reference.size() <= 40 ? reference : QStringLiteral("…") + reference.right(39);
}

// What the sandbox's answer to a notice says of the payment. A success counts only when the
// sandbox settled it paid ("state" "paid"; an older sandbox gives no state); an answer that never
// came leaves a success unknown, as the notice may have settled it before the answer was lost.
PaymentSandbox::Outcome outcomeOf(PaymentSandbox::Outcome chosen, QNetworkReply *reply, bool sent)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that failed is closed: reading it would only warn.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const bool answered = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 && document.isObject();
    if (chosen != PaymentSandbox::Outcome::Success)
        return chosen;
    if (!answered) {
        // The transport asks to send a request again only after it went out and its connection dropped.
        const bool wentOut = sent || status != 0 || reply->error() == QNetworkReply::ContentReSendError;
        return wentOut ? PaymentSandbox::Outcome::Unknown : PaymentSandbox::Outcome::Failure;
    }
    const QJsonObject answer = document.object();
    const QString state = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("state")).toString();
    const bool paid = answer.value(QStringLiteral("success")).toString() == QLatin1String("0")
        && (state.isEmpty() || state == QLatin1String("paid"));
    if (!paid)
        qInfo("payment sandbox: the success was not accepted; the payment counts as failed");
    return paid ? PaymentSandbox::Outcome::Success : PaymentSandbox::Outcome::Failure;
}

PaymentSandbox::NoticeGate &noticeGate()
{
    static PaymentSandbox::NoticeGate gate;
    return gate;
}

void report(const QString &channel, const QString &prepayId, const QMap<QString, QString> &fields,
            PaymentSandbox::Outcome chosen, const PaymentSandbox::Completion &done)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("channel"), channel);
    form.addQueryItem(QStringLiteral("prepay_id"), prepayId);
    form.addQueryItem(QStringLiteral("result"), resultText(chosen));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        form.addQueryItem(it.key(), it.value());
    QNetworkRequest request{QUrl(PaymentSandbox::notifyUrl())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The notice settles the payment: the transport must not send it again by itself after a
    // dropped connection, so its body refuses the rewind that would take.
    auto *body = new OneShotBody(form.query(QUrl::FullyEncoded).toUtf8());
    QNetworkReply *reply = network()->post(request, body);
    body->setParent(reply);
    // A sandbox that never finishes its answer must not keep the HUD up.
    TransferDeadline::arm(reply);
    Hud::showLoading(kNoticeText);
    emit PaymentSandbox::shared().noticeSent(prepayId);
    auto sent = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [sent] { *sent = true; });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, chosen, done, prepayId, sent] {
        reply->deleteLater();
        // Only its own spinner: a message shown since (another page's, another user's) stays.
        if (Hud::currentText() == kNoticeText)
            Hud::hide();
        const PaymentSandbox::Outcome outcome = outcomeOf(chosen, reply, *sent);
        emit PaymentSandbox::shared().noticeEnded(prepayId, outcome);
        done(outcome);
    });
}

} // namespace

PaymentSandbox &PaymentSandbox::shared()
{
    static PaymentSandbox sandbox;
    return sandbox;
}

void PaymentSandbox::setNoticeGate(NoticeGate gate)
{
    noticeGate() = std::move(gate);
}

bool PaymentSandbox::isEnabled()
{
    const QString text = AppSettings::shared().value(AppSettings::kPaymentSandboxUrl).trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text);
    return url.isValid() && !url.host().isEmpty() && AppSettings::shared().isAllowedServerUrl(url);
}

QString PaymentSandbox::notifyUrl()
{
    if (!isEnabled())
        return QString();
    QString base = AppSettings::shared().value(AppSettings::kPaymentSandboxUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + kNotifyPath;
}

void PaymentSandbox::present(const QString &channel, const QString &serviceName, const QString &prepayId,
                             const QMap<QString, QString> &fields, Completion done)
{
    const QString title = QStringLiteral("%1 · 本地模拟收银台\n仅供演示，不会产生真实扣款\n支付单 %2").arg(serviceName, shortened(prepayId));
    const QStringList buttons = {QStringLiteral("模拟支付成功"), QStringLiteral("模拟支付失败")};
    ActionSheet *sheet = !isEnabled() ? nullptr
                                      : ActionSheet::show(title, buttons, QStringLiteral("取消支付"), [=](int index) {
                                            const Outcome chosen = index == 0 ? Outcome::Success
                                                : index == 1                  ? Outcome::Failure
                                                                              : Outcome::Cancel;
                                            // A payment no longer the signed-in user's to settle is settled by
                                            // nobody, and its channel tells nobody of it: no result comes back.
                                            if (noticeGate() && !noticeGate()(prepayId)) {
                                                qInfo("payment sandbox: the sheet's payer is no longer signed in; no notice goes");
                                                return;
                                            }
                                            report(channel, prepayId, fields, chosen, done);
                                        });
    if (!sheet) {
        // The other app could not be shown: it answers with a failure, later, as an app switch would.
        QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(Outcome::Failure); });
        return;
    }
    sheet->setObjectName(kSheetName);
    sheet->setProperty(kPrepayIdProperty, prepayId);
}

void PaymentSandbox::cancelSheet(const QString &prepayId)
{
    for (ActionSheet *sheet : ActionSheet::visibleSheets()) {
        if (sheet->objectName() == kSheetName && sheet->property(kPrepayIdProperty).toString() == prepayId)
            sheet->dismiss();
    }
}
