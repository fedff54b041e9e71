#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QUrl;

// The client's configuration: the server base URL, the web host, the advertisement URL, the
// "allow plain http" switch and the identifiers and keys of the outside services.
// Read once at start-up from one JSON settings file (PMQ_SETTINGS names it, else
// "settings.json" in the app's config folder), then from PMQ_<KEY> environment variables,
// which win. Key values are never logged: log lines name the key only.
class AppSettings
{
public:
    // Setting names (also the JSON keys; the environment variable is "PMQ_" + the name upper-cased).
    static inline const QString kBaseUrl = QStringLiteral("base_url");
    static inline const QString kWebHost = QStringLiteral("web_host");
    static inline const QString kAdUrl = QStringLiteral("ad_url");
    static inline const QString kAllowPlainHttp = QStringLiteral("allow_plain_http");
    static inline const QString kCrashReporterAppId = QStringLiteral("crash_reporter_app_id");
    static inline const QString kPushAppKey = QStringLiteral("push_app_key");
    static inline const QString kShareAppKey = QStringLiteral("share_app_key");
    static inline const QString kQQAppId = QStringLiteral("qq_app_id");
    static inline const QString kQQAppKey = QStringLiteral("qq_app_key");
    static inline const QString kWeChatAppId = QStringLiteral("wechat_app_id");
    static inline const QString kWeChatAppSecret = QStringLiteral("wechat_app_secret");
    static inline const QString kWeChatMchId = QStringLiteral("wechat_mch_id");
    static inline const QString kWeChatApiKey = QStringLiteral("wechat_api_key");
    static inline const QString kSampleAlbum = QStringLiteral("sample_album");
    // The customer-service hotline the about page shows and dials.
    static inline const QString kServicePhone = QStringLiteral("service_phone");
    // The URL schemes of the map apps taken as installed, comma-separated ("baidumap"; none by default).
    static inline const QString kInstalledMapApps = QStringLiteral("installed_map_apps");
    // What the phone's user answers when the client first asks to notify: the allowed types as a
    // number (1 badge, 2 sound, 4 alert; "0" none); empty: whatever is asked.
    static inline const QString kNotificationAnswer = QStringLiteral("notification_answer");
    // The local payment sandbox (the sample server): when set, the payment stand-ins show a sheet
    // and report the choice there instead of answering at once.
    static inline const QString kPaymentSandboxUrl = QStringLiteral("payment_sandbox_url");

    // The built-in server API root, used when no setting gives another.
    static inline const QString kDefaultBaseUrl = QStringLiteral("https://pmq.example.com/pmq/app/v3/");
    // The built-in web host of the server-hosted pages.
    static inline const QString kDefaultWebHost = QStringLiteral("https://pmq.example.com");
    // The built-in customer-service hotline.
    static inline const QString kDefaultServicePhone = QStringLiteral("400-0539-888");
    // The built-in launch-advertisement picture.
    static inline const QString kDefaultAdUrl = QStringLiteral("https://pmq.example.com/welcome.png");

    // The settings of this run, read on first use.
    static AppSettings &shared();

    // The server API root, always ending in "/" (falls back to the built-in one when the
    // setting is malformed or plain http without the switch).
    QString baseUrl() const;
    // The web host of the server-hosted pages, without a trailing "/".
    QString webHost() const;
    // The URL of the launch-advertisement picture.
    QString adUrl() const;
    // The customer-service hotline (the built-in one when the setting is empty).
    QString servicePhone() const;
    // Whether plain-http server and page URLs are accepted (off unless set).
    bool allowPlainHttp() const;
    // Whether the photo library holds the client's sample photos (off unless set; run.sh sets it).
    bool sampleAlbum() const;
    // The raw text of any setting; "" when absent.
    QString value(const QString &key) const;
    // Whether a setting holds a non-empty value.
    bool hasValue(const QString &key) const;
    // Whether a URL may be used to reach the server or its pages: https always, http only with the switch.
    bool isAllowedServerUrl(const QUrl &url) const;

    // The settings file that was read ("" when none was found).
    QString fileName() const;
    // Problems found while reading (bad JSON, a rejected URL); never holds a key value.
    QStringList problems() const;

    // Reads the settings again: built-in defaults, then the file, then the environment.
    void reload();
    // Sets one value for this run (tests and developer switches); nothing is written to disk.
    void setValue(const QString &key, const QString &value);
    // The file read when PMQ_SETTINGS is not set.
    static QString defaultFileName();

private:
    AppSettings();
    QString checkedServerUrl(const QString &key, const QString &fallback);
    void note(const QString &problem);

    QHash<QString, QString> m_values;
    QString m_fileName;
    QStringList m_problems;
};
