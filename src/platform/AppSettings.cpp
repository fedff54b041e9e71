/*
 * Builds one process-wide table of string settings and answers typed questions about it. reload()
 * layers the values in order: the built-in server URLs, then the top-level keys of one JSON file,
 * then every PMQ_-prefixed environment variable. Only after that does it vet the three server
 * URLs, because the http check reads the allow_plain_http value that the file or environment may
 * have set. Anything rejected is recorded through note(), which keeps it in a list and logs it.
 * The getters read the table without touching it again, so a call to setValue() shows up on the
 * next read, with no new URL check.
 */
#include "platform/AppSettings.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString kEnvPrefix = QStringLiteral("PMQ_");
const QString kFileVariable = QStringLiteral("PMQ_SETTINGS");

// Accepts "1", "true", "yes" or "on" in any case and with surrounding spaces; any other text,
// including an empty one, counts as false.
bool isTrue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on");
}

// Turns each JSON value into text so the table holds strings only. Arrays, objects and null become
// an empty string, and hasValue() then treats them as unset.
QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Seventeen significant digits keep a double exact when it is read back: 3 gives "3", and
        // 0.1 gives "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return QString();
    }
}

} // namespace

AppSettings &AppSettings::shared()
{
    // Built on the first call, and the constructor's reload() runs at that moment.
    static AppSettings settings;
    return settings;
}

AppSettings::AppSettings()
{
    reload();
}

QString AppSettings::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.json");
}

void AppSettings::note(const QString &problem)
{
    m_problems << problem;
    qWarning().noquote() << "settings:" << problem;
}

void AppSettings::reload()
{
    // Clears the previous run's values, problems and file name first, so calling reload() again
    // starts from the defaults and does not mix in old values.
    m_values.clear();
    m_problems.clear();
    m_fileName.clear();
    m_values.insert(kBaseUrl, kDefaultBaseUrl);
    m_values.insert(kWebHost, kDefaultWebHost);
    m_values.insert(kAdUrl, kDefaultAdUrl);

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString explicitFile = env.value(kFileVariable);
    const QString path = explicitFile.isEmpty() ? defaultFileName() : explicitFile;
    QFile file(path);
    // If no file was named and the default file cannot be opened, the built-in values stay and
    // nothing is noted.
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        // A file that is valid JSON but whose top level is not an object is rejected as a whole;
        // none of its keys are used.
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            note(QStringLiteral("%1 is not a JSON object (%2); built-in settings are used").arg(path, error.errorString()));
        } else {
            // Set only after the file parsed, so fileName() stays empty when the file was
            // rejected.
            m_fileName = path;
            const QJsonObject object = doc.object();
            for (auto it = object.begin(); it != object.end(); ++it)
                m_values.insert(it.key(), jsonText(it.value()));
        }
    } else if (!explicitFile.isEmpty()) {
        note(QStringLiteral("the settings file %1 named by PMQ_SETTINGS cannot be read; built-in settings are used").arg(path));
    }

    // Any PMQ_<KEY> variable overrides the file's <key>.
    const QStringList names = env.keys();
    for (const QString &name : names) {
        // Skips unrelated variables, the variable that names the file, and a bare "PMQ_", which
        // would give an empty key.
        if (!name.startsWith(kEnvPrefix) || name == kFileVariable || name.size() == kEnvPrefix.size())
            continue;
        // The key is the rest of the name in lower case, so PMQ_BASE_URL replaces "base_url".
        // Variables for keys this class never reads are still stored and can be read through
        // value().
        m_values.insert(name.mid(kEnvPrefix.size()).toLower(), env.value(name));
    }

    // Each URL is checked after both layers are in, and the result is written back, so the getters
    // only ever see a URL that passed or the built-in one.
    m_values.insert(kBaseUrl, checkedServerUrl(kBaseUrl, kDefaultBaseUrl));
    m_values.insert(kWebHost, checkedServerUrl(kWebHost, kDefaultWebHost));
    m_values.insert(kAdUrl, checkedServerUrl(kAdUrl, kDefaultAdUrl));
}

QString AppSettings::checkedServerUrl(const QString &key, const QString &fallback)
{
    // The trimmed text is both what is tested and what is kept, so spaces around a good URL are
    // dropped.
    const QString text = m_values.value(key).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // A URL with no host is refused even when it parses, for example a bare path.
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        note(QStringLiteral("\"%1\" is not a usable URL; the built-in one is used").arg(key));
        return fallback;
    }
    if (!isAllowedServerUrl(url)) {
        note(
            QStringLiteral("\"%1\" uses plain http but \"%2\" is off; the built-in https URL is used").arg(key, kAllowPlainHttp));
        return fallback;
    }
    return text;
}

QString AppSettings::baseUrl() const
{
    QString url = m_values.value(kBaseUrl);
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString AppSettings::servicePhone() const
{
    const QString phone = m_values.value(kServicePhone).trimmed();
    return phone.isEmpty() ? kDefaultServicePhone : phone;
}

QString AppSettings::webHost() const
{
    QString host = m_values.value(kWebHost);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString AppSettings::adUrl() const
{
    return m_values.value(kAdUrl);
}

bool AppSettings::allowPlainHttp() const
{
    return isTrue(m_values.value(kAllowPlainHttp));
}

bool AppSettings::sampleAlbum() const
{
    return isTrue(m_values.value(kSampleAlbum));
}

QString AppSettings::value(const QString &key) const
{
    return m_values.value(key);
}

bool AppSettings::hasValue(const QString &key) const
{
    // Whitespace-only text counts as absent here, while value() returns it unchanged.
    return !m_values.value(key).trimmed().isEmpty();
}

bool AppSettings::isAllowedServerUrl(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so "HTTPS" passes as well.
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && allowPlainHttp();
}

QString AppSettings::fileName() const
{
    return m_fileName;
}

QStringList AppSettings::problems() const
{
    return m_problems;
}

void AppSettings::setValue(const QString &key, const QString &value)
{
    // Goes straight into the table: a URL set here is not checked against the http rule, and the
    // next reload() discards it.
    m_values.insert(key, value);
}
