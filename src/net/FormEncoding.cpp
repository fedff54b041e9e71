/*
 * Turns argument maps into form bodies and URLs into text that may be logged.
 */
#include "net/FormEncoding.h"

namespace FormEncoding {

QByteArray encode(const QVariantMap &arguments)
{
    QByteArray encoded;
    // The map runs in key order, so {"b":"x y","a":"1+1"} gives "a=1%2B1&b=x%20y"; an empty map
    // gives an empty array.
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(it.key());
        encoded += '=';
        encoded += QUrl::toPercentEncoding(it.value().toString());
    }
    return encoded;
}

QString redacted(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toDisplayString();
}

} // namespace FormEncoding
