/*
 * Wraps one page from the engine module in a widget. The constructor asks WebViewModule's engine
 * for a backend and, when it gets none, shows a no-network picture instead, so every later load
 * ends in loadFailed. Loads and reloads wait in whenCookiesSettled until the module says the app's
 * cookie changes have reached the engine, polling for at most about a second. The backend reports
 * back through the backend* methods at the end, which keep the progress and loading state and
 * re-emit them as signals. An event filter on the engine's widgets turns a downward drag or an
 * upward wheel at the page's top into the refresh header and refreshRequested.
 */
#include "platform/ImageNames.h"
#include "platform/WebView.h"

#include "platform/Images.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/WebViewEngine.h"
#include "platform/WebViewModule.h"

#include <QChildEvent>
#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
// How far a page at its top must be pulled down before it refreshes: the header's height.
constexpr int kPullDistance = RefreshHeader::kHeight;
// Upward wheel movement at the page's top, in angleDelta units, that must add up before a refresh
// starts; with Qt's 120 per wheel step, that is two steps.
constexpr int kWheelPull = 240;
} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("webView"));
    // When the module gives no engine, m_backend stays empty, and isEngineAvailable and every
    // forwarding method below test for that.
    if (WebViewEngine *engine = WebViewModule::shared().engine())
        m_backend.reset(engine->createPage(this, this));
    if (m_backend && m_backend->widget()) {
        m_backend->widget()->setGeometry(rect());
        // Filtering starts on the backend widget and its current widget children; ChildAdded in
        // eventFilter adds the ones made later.
        watch(m_backend->widget());
    }
    if (!m_backend) {
        // Only the placeholder's name and alignment are set here; its pixmap and square are set in
        // resizeEvent, once the view's size is known.
        m_noEngineImage = new QLabel(this);
        m_noEngineImage->setObjectName(QStringLiteral("noNetWorkingImage"));
        m_noEngineImage->setProperty("imageName", ImageNames::name(ImageNames::NoNetwork));
        m_noEngineImage->setAlignment(Qt::AlignCenter);
    }
    // The page scrolls inside the engine; the header is the lists' one, told of the pull from here.
    m_refreshHeader = new RefreshHeader(this);
    m_refreshHeader->setObjectName(QStringLiteral("webRefreshHeader"));
    m_refreshHeader->setAutoFillBackground(true);
    m_refreshHeader->hide();
    // The header's own refreshRequested is forwarded as this view's, so a screen connects only to
    // WebView.
    connect(m_refreshHeader, &RefreshHeader::refreshRequested, this, &WebView::refreshRequested);
}

WebView::~WebView()
{
    // The page goes before the widgets it paints into. Script answers still pending are
    // delivered as the page goes; by then the screen that asked is being torn down too.
    m_destroying = true;
    m_backend.reset();
}

void WebView::whenCookiesSettled(std::function<void()> action)
{
    // The engine stores cookies asynchronously; a page asked for before they land would reach
    // its server without the session the app just wrote.
    constexpr int kPollMs = 5;
    constexpr int kMaxWaitMs = 1000;
    // A call made while already settled runs at once and drops any action still waiting, so only
    // the latest action ever runs.
    if (WebViewModule::shared().cookiesSettled()) {
        if (m_settleTimer)
            m_settleTimer->stop();
        m_afterSettle = {};
        action();
        return;
    }
    // A new wait replaces the earlier queued action and restarts the one-second budget, so two
    // quick loads run only the second.
    m_afterSettle = std::move(action);
    m_settleWaited = 0;
    if (!m_settleTimer) {
        m_settleTimer = new QTimer(this);
        m_settleTimer->setInterval(kPollMs);
        connect(m_settleTimer, &QTimer::timeout, this, [this] {
            // Each tick adds 5 ms. After 200 ticks (1000 ms), the action runs even if the cookies
            // never settled, so a page is never held back for good.
            m_settleWaited += kPollMs;
            if (!WebViewModule::shared().cookiesSettled() && m_settleWaited < kMaxWaitMs)
                return;
            m_settleTimer->stop();
            // The action is moved out before it runs, so that if it calls whenCookiesSettled
            // again, the new action it stores is not cleared afterwards.
            auto run = std::move(m_afterSettle);
            m_afterSettle = {};
            if (run)
                run();
        });
    }
    m_settleTimer->start();
}

bool WebView::isEngineAvailable() const
{
    return m_backend != nullptr;
}

void WebView::setNavigationHook(NavigationHook hook)
{
    m_hook = std::move(hook);
}

void WebView::load(const QUrl &url)
{
    // The address is kept even when it cannot load, so reload retries it later.
    m_requested = url;
    if (m_backend && url.isValid() && !url.isEmpty()) {
        whenCookiesSettled([this, url] {
            if (m_backend)
                m_backend->load(url);
        });
        return;
    }
    // Nothing can load: report it the way a failed load is reported, after the caller returns.
    QMetaObject::invokeMethod(this, [this] { emit loadFailed(); }, Qt::QueuedConnection);
}

void WebView::reload()
{
    // Without a current page, reload falls back to load(m_requested), which reports loadFailed
    // when nothing was ever asked for.
    if (m_backend && !m_backend->url().isEmpty()) {
        whenCookiesSettled([this] {
            if (m_backend)
                m_backend->reload();
        });
    } else {
        load(m_requested);
    }
}

void WebView::stop()
{
    if (m_backend)
        m_backend->stop();
}

bool WebView::canGoBack() const
{
    return m_backend && m_backend->canGoBack();
}

void WebView::goBack()
{
    if (m_backend)
        m_backend->goBack();
}

QString WebView::title() const
{
    return m_backend ? m_backend->title() : QString();
}

QUrl WebView::url() const
{
    return m_backend ? m_backend->url() : QUrl();
}

double WebView::progress() const
{
    return m_progress;
}

bool WebView::isLoading() const
{
    return m_loading;
}

void WebView::setPageBackgroundColor(const QColor &color)
{
    if (m_backend)
        m_backend->setBackgroundColor(color);
}

void WebView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (!m_backend)
        return;
    QPointer<WebView> self(this);
    m_backend->runJavaScript(script, [self, done = std::move(done)](const QVariant &result) {
        if (self && !self->m_destroying && done)
            done(result);
    });
}

void WebView::setPullToRefreshEnabled(bool enabled)
{
    m_pullEnabled = enabled;
}

bool WebView::isPullToRefreshEnabled() const
{
    return m_pullEnabled;
}

void WebView::beginRefreshing()
{
    // Nothing happens while the header is already refreshing, so a second pull or wheel during a
    // refresh starts no second one.
    if (m_refreshHeader->isRefreshing())
        return;
    // The geometry is set again because the width may have changed; raise keeps the header above
    // the engine's widget.
    m_refreshHeader->setGeometry(0, 0, width(), RefreshHeader::kHeight);
    m_refreshHeader->show();
    m_refreshHeader->raise();
    m_refreshHeader->beginRefreshing();
}

void WebView::endRefreshing()
{
    // The header is hidden whether or not it was refreshing.
    m_refreshHeader->endRefreshing();
    m_refreshHeader->hide();
}

bool WebView::isRefreshing() const
{
    return m_refreshHeader->isRefreshing();
}

void WebView::clearHttpCache()
{
    WebViewModule::shared().clearHttpCache();
}

void WebView::prepareApplication()
{
    // Qt WebEngine brought in later from a module needs shared OpenGL contexts from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_backend && m_backend->widget())
        m_backend->widget()->setGeometry(rect());
    m_refreshHeader->setGeometry(0, 0, width(), RefreshHeader::kHeight);
    if (m_noEngineImage) {
        // The same square as the screens' own placeholders, in the middle of the page.
        const int side = int(std::lround(Screen::width() * 640.0 / 750.0));
        m_noEngineImage->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
        m_noEngineImage->setPixmap(Images::named(ImageNames::NoNetwork)
                                       .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void WebView::watch(QObject *object)
{
    // The engine paints into child widgets it makes later; the pull is seen on all of them.
    object->installEventFilter(this);
    // The recursion follows widget children only; other child objects are never filtered.
    for (QObject *child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool WebView::atTop() const
{
    // Without an engine, the page counts as at its top. The half-pixel margin lets a fractional
    // scroll position near zero count as the top.
    return !m_backend || m_backend->scrollY() <= 0.5;
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The global position measures the drag even when the moves arrive at another child
        // widget. Whether the page was at its top is fixed at the press, so a drag that starts
        // scrolled down never becomes a pull.
        m_pressPos = mouse->globalPosition().toPoint();
        m_pressAtTop = atTop();
        break;
    }
    case QEvent::MouseMove: {
        // While a page at its top is pulled, the header says whether letting go refreshes.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pullEnabled || !m_pressAtTop || !(mouse->buttons() & Qt::LeftButton) || isRefreshing())
            break;
        // Worked example: a press at y 300 and a move to y 360 give a pull of 60, which the header
        // shows. Moving back above the press point hides the header again.
        const int pulled = mouse->globalPosition().toPoint().y() - m_pressPos.y();
        if (pulled > 0 && atTop()) {
            m_refreshHeader->setGeometry(0, 0, width(), RefreshHeader::kHeight);
            m_refreshHeader->setPullDistance(pulled);
            m_refreshHeader->show();
            m_refreshHeader->raise();
        } else {
            m_refreshHeader->hide();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int pulled = mouse->globalPosition().toPoint().y() - m_pressPos.y();
        // A release refreshes only after a pull of at least the header's height. Otherwise the
        // header hides, unless a refresh is already showing. Clearing m_pressAtTop keeps moves
        // without a press from counting.
        if (m_pullEnabled && m_pressAtTop && atTop() && pulled >= kPullDistance)
            beginRefreshing();
        else if (!isRefreshing())
            m_refreshHeader->hide();
        m_pressAtTop = false;
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int dy = wheel->angleDelta().y();
        // Upward steps at the top add up, for example 120 + 120 reaches 240, which refreshes and
        // starts the count again. Any downward step, or a step away from the top, starts the count
        // over.
        if (dy > 0 && atTop()) {
            m_wheelPull += dy;
            if (m_pullEnabled && m_wheelPull >= kWheelPull) {
                m_wheelPull = 0;
                beginRefreshing();
            }
        } else {
            m_wheelPull = 0;
        }
        break;
    }
    default:
        break;
    }
    // The filter only watches: it passes every event on, so the page still receives clicks, drags
    // and wheels.
    return QWidget::eventFilter(watched, event);
}

bool WebView::backendShouldStartLoad(const QUrl &url, const QUrl &origin, bool mainFrame, bool redirect)
{
    // Without a hook, every navigation is allowed.
    if (!m_hook)
        return true;
    NavigationRequest request;
    request.url = url;
    request.origin = origin;
    request.mainFrame = mainFrame;
    request.redirect = redirect;
    return m_hook(request);
}

void WebView::backendLoadStarted()
{
    m_loading = true;
    m_progress = 0.0;
    emit loadStarted();
    emit progressChanged(m_progress);
}

void WebView::backendLoadProgress(int percent)
{
    // The percentage is clamped before scaling: 42 gives 0.42, 150 gives 1.0 and -5 gives 0.0.
    m_progress = qBound(0, percent, 100) / 100.0;
    emit progressChanged(m_progress);
}

void WebView::backendLoadFinished(bool ok)
{
    m_loading = false;
    if (ok) {
        m_progress = 1.0;
        emit progressChanged(m_progress);
        emit loadFinished();
    } else {
        // A failed load leaves the progress where it stopped and emits no progressChanged.
        emit loadFailed();
    }
}

void WebView::backendTitleChanged(const QString &title)
{
    emit titleChanged(title);
}

void WebView::backendUrlChanged(const QUrl &url)
{
    emit urlChanged(url);
}
