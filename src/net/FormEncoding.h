#pragma once

#include <QByteArray>
#include <QUrl>
#include <QVariantMap>

// How requests put their arguments on the wire and into the log, shared by the request layer
// and the plain HTTP client.
namespace FormEncoding {

// The arguments as "key=value&…", every byte outside the unreserved set escaped, so '+', '&'
// and '=' inside a value reach the server as themselves.
QByteArray encode(const QVariantMap &arguments);

// `url` as it may be logged: never the query (it may carry a session id or a password digest),
// the user info or the fragment.
QString redacted(const QUrl &url);

} // namespace FormEncoding
