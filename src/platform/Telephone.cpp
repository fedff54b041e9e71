/*
 * Keeps the single call facility of the run. It turns numbers into "tel:" URLs and back, records
 * each URL handed to openUrl, and shows an Alert whose second button appends the number to the
 * placed calls; reset clears both records.
 */
#include "platform/Telephone.h"

#include "platform/Alert.h"

const QString Telephone::kCancelTitle = QStringLiteral("取消");
const QString Telephone::kCallTitle = QStringLiteral("呼叫");

Telephone &Telephone::shared()
{
    static Telephone telephone;
    return telephone;
}

QUrl Telephone::telUrl(const QString &number)
{
    // An empty number gives an empty URL, so no "tel:" URL with an empty path is made.
    if (number.isEmpty())
        return QUrl();
    // The number is data: nothing in it may start a query or a fragment.
    return QUrl::fromEncoded("tel:" + QUrl::toPercentEncoding(number), QUrl::StrictMode);
}

QString Telephone::numberOfUrl(const QUrl &url)
{
    // The scheme is compared case-insensitively, so "TEL:123" still yields 123.
    if (!url.isValid() || url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) != 0)
        return QString();
    return url.path(QUrl::FullyDecoded);
}

bool Telephone::canOpenUrl(const QUrl &url) const
{
    return m_hasCallFacility && !numberOfUrl(url).isEmpty();
}

bool Telephone::openUrl(const QUrl &url)
{
    m_openedUrls.append(url);
    if (!canOpenUrl(url))
        return false;
    const QString number = numberOfUrl(url);
    Alert::show(number, QString(), {kCancelTitle, kCallTitle}, [number](int index) {
        // Index 1 is kCallTitle, the second button; the shared instance is looked up only when the
        // prompt answers.
        if (index == 1)
            Telephone::shared().m_placedCalls.append(number);
    });
    return true;
}

void Telephone::reset()
{
    m_hasCallFacility = true;
    m_openedUrls.clear();
    m_placedCalls.clear();
}
