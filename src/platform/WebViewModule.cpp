#include "platform/WebViewModule.h"

#include "platform/WebViewCookieSync.h"
#include "platform/WebViewEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebModule, "pmq.webview")

namespace {
const char kModuleFile[] = "pmq_webengine.so";
const char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
const char kOverlayScrollBars[] = "OverlayScrollbar";
const char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

QtMessageHandler g_nextHandler = nullptr;

// The engine tells of a sandbox turned off through the variable as the user's doing ("Sandboxing
// disabled by user."); when the client turned it off, its own line has said so already.
void dropEngineSandboxNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg && message == QLatin1String("Sandboxing disabled by user.")
        && (!context.category || qstrcmp(context.category, "default") == 0))
        return;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The engine's sandbox refuses to run as root and then ends the whole process; a web page must
// never take the client down, so as root the sandbox is turned off before the engine starts.
void allowEngineAsRoot()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet(kDisableSandbox))
        return;
    qputenv(kDisableSandbox, "1");
    qCInfo(lcWebModule) << "running as root: the web engine's sandbox is turned off";
    g_nextHandler = qInstallMessageHandler(dropEngineSandboxNotice);
}

QLoggingCategory::CategoryFilter g_rulesFilter = nullptr;

void muteEngineContextReport(QLoggingCategory *category)
{
    if (g_rulesFilter)
        g_rulesFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

// The engine's own log (Chromium's complaints about the GPU, Qt's report of its GL set-up at the
// first page) buries the lines a console user looks for, such as the sample server's SMS codes;
// only its fatal errors are kept. A user who set the engine's flags or Qt's logging rules keeps
// what they chose.
void quietEngineLogging()
{
    if (!qEnvironmentVariableIsSet(kChromiumFlags))
        qputenv(kChromiumFlags, "--log-level=3");
    if (g_rulesFilter || qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF"))
        return;
    g_rulesFilter = QLoggingCategory::installFilter(muteEngineContextReport);
}

// A page scrolls as the phone's own scroll views do: with a thin indicator over the content
// that fades when the page rests, not a desktop bar with arrow buttons taking its width. The
// engine reads its flags once, when it starts; features asked for already keep their place.
void useOverlayScrollBars()
{
    QStringList flags = QString::fromLocal8Bit(qgetenv(kChromiumFlags)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString featuresFlag = QStringLiteral("--enable-features=");
    bool merged = false;
    for (QString &flag : flags) {
        if (!flag.startsWith(featuresFlag))
            continue;
        const QStringList features = flag.mid(featuresFlag.size()).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!features.contains(QLatin1String(kOverlayScrollBars)))
            flag = featuresFlag + (features + QStringList{QLatin1String(kOverlayScrollBars)}).join(QLatin1Char(','));
        merged = true;
    }
    if (!merged)
        flags << featuresFlag + QLatin1String(kOverlayScrollBars);
    qputenv(kChromiumFlags, flags.join(QLatin1Char(' ')).toLocal8Bit());
}
} // namespace

WebViewModule &WebViewModule::shared()
{
    static WebViewModule module;
    return module;
}

WebViewModule::WebViewModule() = default;

// The module stays loaded for the whole run: a web engine cannot be taken down and brought up
// again in one process.
WebViewModule::~WebViewModule() = default;

QStringList WebViewModule::candidateFiles() const
{
    if (!m_override.isEmpty())
        return {m_override};
    QStringList files;
    const QString fromEnv = qEnvironmentVariable("PMQ_WEBENGINE_MODULE");
    if (!fromEnv.isEmpty())
        files << fromEnv;
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        files << appDir + QStringLiteral("/plugins/") + QLatin1String(kModuleFile)
              << appDir + QStringLiteral("/../lib/pmq/") + QLatin1String(kModuleFile);
    }
#ifdef PMQ_WEBENGINE_MODULE_DIR
    files << QStringLiteral(PMQ_WEBENGINE_MODULE_DIR "/") + QLatin1String(kModuleFile);
#endif
    return files;
}

WebViewEngine *WebViewModule::engine()
{
    const QStringList files = candidateFiles();
    if (m_engine && files.contains(m_loadedFile))
        return m_engine;

    QString file;
    for (const QString &candidate : files) {
        if (QFileInfo::exists(candidate)) {
            file = QFileInfo(candidate).canonicalFilePath();
            break;
        }
    }
    if (m_engine && file == m_loadedFile)
        return m_engine;

    const QString key = files.join(QLatin1Char('|'));
    auto fail = [&](const QString &why) -> WebViewEngine * {
        m_error = why;
        if (!m_reported.contains(key)) {
            m_reported << key;
            qCWarning(lcWebModule).noquote() << "web engine module unavailable, web pages stay empty:" << why;
        }
        return nullptr;
    };
    if (file.isEmpty())
        return fail(QStringLiteral("no %1 in %2").arg(QLatin1String(kModuleFile), files.join(QStringLiteral(", "))));
    if (m_engine)
        return fail(QStringLiteral("another engine module is already loaded from %1").arg(m_loadedFile));

    allowEngineAsRoot();
    // The log level first: it is set only when the user gave the engine no flags of their own.
    quietEngineLogging();
    useOverlayScrollBars();
    // The loader object may go: the library stays loaded as long as its instance is used.
    QPluginLoader loader(file);
    QObject *root = loader.instance();
    auto *engine = qobject_cast<WebViewEngine *>(root);
    if (!engine)
        return fail(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(),
                                                  root ? QStringLiteral("not a web engine module") : loader.errorString()));
    auto sync = std::make_unique<WebViewCookieSync>(engine);
    QString why;
    if (!engine->initialize(sync.get(), &why))
        return fail(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), why));
    m_engine = engine;
    m_loadedFile = file;
    m_cookieSync = std::move(sync);
    m_cookieSync->start();
    m_error.clear();
    qCInfo(lcWebModule).noquote() << "web engine module loaded:" << QFileInfo(file).fileName();
    return m_engine;
}

bool WebViewModule::isLoaded() const
{
    return m_engine != nullptr;
}

QString WebViewModule::errorString() const
{
    return m_error;
}

bool WebViewModule::cookiesSettled() const
{
    return !m_cookieSync || m_cookieSync->isSettled();
}

void WebViewModule::clearHttpCache()
{
    if (m_engine)
        m_engine->clearHttpCache();
}

void WebViewModule::setModuleFileOverride(const QString &path)
{
    m_override = path;
}
