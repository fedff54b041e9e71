/*
 * The web-page screen shows one server-hosted page chosen by its type. Its back button walks the
 * page history before it leaves the screen, and the bar may also carry a share button. A progress
 * line runs on the navigation bar during the first load, and cookies carry the session and device
 * details. Each navigation passes through webViewShouldStartLoad, which acts on the app's login
 * and pay links only when a whole-page, non-redirect navigation started on the web host. Each load
 * start and finish rebuilds the bar buttons and retitles the screen from the page's document.title
 * or the type's default title.
 */
#include "core/QVH5ViewController.h"

#include "core/H5PageType.h"
#include "core/QVH5Context.h"
#include "core/QVH5PayPage.h"
#include "core/QVPublishViewController.h"
#include "core/StringUtil.h"
#include "core/UUID.h"
#include "platform/AppSettings.h"
#include "platform/BarButtonItem.h"
#include "platform/CookieStore.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/ShareService.h"
#include "platform/WebViewProgressBar.h"

#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QPushButton>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcH5, "pmq.h5")

namespace {
// The link counts as a login when the URL ends with this text, wherever it starts; a pay link must
// start with kPayLink instead.
const QString kLoginLink = QStringLiteral("pmq://login");
const QString kPayLink = QStringLiteral("pmq://pay");

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isWebScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

QVH5ViewController::QVH5ViewController(qint64 h5Type, QObject *parent)
    : BaseViewController(parent)
    , m_h5Type(h5Type)
{
}

qint64 QVH5ViewController::h5Type() const
{
    return m_h5Type;
}

void QVH5ViewController::setH5Type(qint64 h5Type)
{
    m_h5Type = h5Type;
}

WebView *QVH5ViewController::webView() const
{
    return m_webView;
}

QPushButton *QVH5ViewController::leftBtn() const
{
    return m_leftBtn;
}

WebViewProgressBar *QVH5ViewController::progressView() const
{
    return m_progressView;
}

QUrl QVH5ViewController::webHostUrl()
{
    QString host = AppSettings::shared().webHost();
    if (!host.contains(QStringLiteral("://")))
        host.prepend(QStringLiteral("http://"));
    return QUrl(host);
}

// Trailing slashes are stripped before the path is appended, so a host ending in "/" does not give
// a double slash. An unknown type gives the bare host.
QUrl QVH5ViewController::pageUrl(qint64 h5Type)
{
    QString host = webHostUrl().toString(QUrl::FullyEncoded);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return QUrl(host + H5Page::path(h5Type));
}

// Same origin as the web host: equal scheme, host equal ignoring case, and equal effective port.
// An invalid URL or a non-web scheme never matches.
bool QVH5ViewController::isOnWebHost(const QUrl &url)
{
    const QUrl host = webHostUrl();
    return url.isValid() && isWebScheme(url) && url.scheme() == host.scheme()
        && url.host().compare(host.host(), Qt::CaseInsensitive) == 0 && effectivePort(url) == effectivePort(host);
}

QVH5ViewController::PayLink QVH5ViewController::parsePayLink(const QString &link)
{
    PayLink result;
    const QStringList pieces = link.split(QLatin1Char('?'));
    if (pieces.size() != 2)
        return result;
    for (const QString &part : pieces.at(1).split(QLatin1Char('&'))) {
        const QStringList pair = part.split(QLatin1Char('='));
        if (pair.size() != 2)
            continue;
        // Values stand as they are sent; a later pair with the same key wins.
        if (pair.at(0) == QLatin1String("productId"))
            result.productId = pair.at(1);
        else if (pair.at(0) == QLatin1String("series"))
            result.series = pair.at(1);
        else if (pair.at(0) == QLatin1String("acount"))
            result.acount = pair.at(1);
    }
    // The count is also the total in yuan: only a positive whole number may reach the pay page,
    // and without a product the purchase would be taken for a payment to a store.
    // Anchored to the very end: "$" alone would let a count with a trailing line break through.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}")));
    // Example: "3" passes, while "0", "-1", "3.5", " 3" and any ten-digit count fail. The 1-9
    // digit limit keeps toLongLong far from overflow.
    const bool countOk = digits.match(result.acount).hasMatch() && result.acount.toLongLong() > 0;
    result.outcome = countOk && !result.productId.isEmpty() ? PayLink::Outcome::Valid : PayLink::Outcome::Refused;
    return result;
}

void QVH5ViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Cookies go in before the first load, so the very first page request already carries the
    // session.
    setCookie();
    // Only the treasure page registers itself as the page to return to after paying.
    if (H5Page::registersAfterPay(m_h5Type))
        QVH5Context::registerPopToAfterPayVC(this);

    m_webView = new WebView(view());
    m_webView->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44);
    if (H5Page::bouncesWithPullToReload(m_h5Type)) {
        m_webView->setPageBackgroundColor(Qt::white);
        m_webView->setPullToRefreshEnabled(true);
        // The refresh handler holds the view weakly, so a refresh that arrives after the view is
        // gone does nothing.
        QPointer<WebView> web(m_webView);
        connect(m_webView, &WebView::refreshRequested, this, [web] {
            if (web)
                web->reload();
        });
    }
    m_webView->show();

    setupNavigation();
    const QString title = H5Page::title(m_h5Type);
    if (!title.isEmpty())
        setTitle(title);

    // Every navigation the view starts is decided by webViewShouldStartLoad, whose result says
    // whether the navigation may go on.
    m_webView->setNavigationHook([this](const WebView::NavigationRequest &request) {
        return webViewShouldStartLoad(request);
    });
    connect(m_webView, &WebView::loadStarted, this, &QVH5ViewController::webViewDidStartLoad);
    connect(m_webView, &WebView::loadFinished, this, &QVH5ViewController::webViewDidFinishLoad);
    connect(m_webView, &WebView::progressChanged, this, &QVH5ViewController::webViewProgressUpdateProgress);

    // The progress line starts without a parent; viewWillAppear hangs it on the navigation bar.
    m_progressView = new WebViewProgressBar;

    // Without the engine the web view shows the no-network picture itself.
    if (!m_webView->isEngineAvailable()) {
        qCWarning(lcH5) << "no web engine: the page cannot be shown";
        return;
    }
    // The HTTP cache is cleared first, so the page is fetched from the server rather than from an
    // earlier cached copy.
    WebView::clearHttpCache();
    m_webView->load(pageUrl(m_h5Type));
}

// Deleting a null QPointer does nothing, so a line already dropped by dropProgressView is not
// freed a second time.
QVH5ViewController::~QVH5ViewController()
{
    // The progress line lives on the navigation bar while shown and has no parent before that.
    delete m_progressView.data();
}

// Each appearance re-parents the line to the current bar and lays it along the bar's bottom two
// pixels. Once the line is dropped it is never made again, so a screen that appears a second time
// shows none.
void QVH5ViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    NavigationController *nav = navigationController();
    if (m_progressView && nav) {
        NavigationBar *bar = nav->navigationBar();
        m_progressView->setParent(bar);
        m_progressView->setGeometry(0, bar->height() - 2, bar->width(), 2);
        m_progressView->show();
        m_progressView->raise();
    }
    // A sign-in or sign-out made on a screen above reaches the next page request.
    setCookie();
}

void QVH5ViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Leaving the screen drops the line for good, even when the first load has not yet finished.
    dropProgressView();
}

void QVH5ViewController::dropProgressView()
{
    // The line is deleted later but forgotten at once, so any later progress signal finds nothing
    // to update.
    if (m_progressView)
        m_progressView->deleteLater();
    m_progressView = nullptr;
}

void QVH5ViewController::setupNavigation()
{
    // The buttons are made once and reused, and the items are set again only when the bar shows
    // something else. This makes the repeated calls from the load handlers harmless.
    if (!m_leftItem) {
        auto *back = new QPushButton;
        back->setObjectName(QStringLiteral("h5Back"));
        back->setFixedSize(23, 23);
        back->setIcon(QIcon(Images::named(ImageNames::BackButton)));
        back->setIconSize(QSize(23, 23));
        back->setFlat(true);
        connect(back, &QPushButton::clicked, this, &QVH5ViewController::goBack);
        m_leftBtn = back;
        m_leftItem = new BarButtonItem(back);
    }
    if (navigationItem()->leftBarButtonItem() != m_leftItem)
        navigationItem()->setLeftBarButtonItem(m_leftItem);

    // Types without a share button clear any right items. An unknown type keeps the button, which
    // then does nothing.
    if (!H5Page::showsShareButton(m_h5Type)) {
        if (!navigationItem()->rightBarButtonItems().isEmpty())
            navigationItem()->setRightBarButtonItems({});
        return;
    }
    if (!m_shareItem) {
        auto *share = new QPushButton;
        share->setObjectName(QStringLiteral("h5Share"));
        share->setFixedSize(23, 23);
        share->setIcon(QIcon(Images::named(ImageNames::ShareButton)));
        share->setIconSize(QSize(22, 22));
        share->setFlat(true);
        connect(share, &QPushButton::clicked, this, &QVH5ViewController::shareAction);
        m_shareItem = new BarButtonItem(share);
    }
    if (navigationItem()->rightBarButtonItem() != m_shareItem)
        navigationItem()->setRightBarButtonItem(m_shareItem);
}

// Both spellings of the session cookie are deleted on every call, so a signed-out user gets no
// session cookie back. The device cookies are rewritten each time under the web host's domain with
// the path "/".
void QVH5ViewController::setCookie()
{
    CookieStore *store = CookieStore::shared();
    store->deleteCookiesNamed({QStringLiteral("sessionID"), QStringLiteral("sessionId")});
    const QUrl host = webHostUrl();
    const QString domain = host.host();
    // With no host no cookie is written at all, although the session cookies have already been
    // deleted.
    if (domain.isEmpty())
        return;
    auto put = [&](const char *name, const QString &value, bool secure = false) {
        QNetworkCookie cookie(name, value.toUtf8());
        cookie.setDomain(domain);
        cookie.setPath(QStringLiteral("/"));
        cookie.setSecure(secure);
        store->setCookie(cookie);
    };
    if (BaseViewController::isSignedIn()) {
        // The session never travels in the clear when the pages come over https. The pages'
        // scripts read it, so it is not made HTTP-only.
        const bool secure = host.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        const QString session = QVH5Context::currentSessionId();
        put("sessionID", session, secure);
        put("sessionId", session, secure);
    }
    put("appVersion", StringUtil::getAppVersion());
    put("clientType", QStringLiteral("1"));
    put("deviceType", QStringLiteral("2"));
    put("deviceId", UUID::getUUID());
}

// Walks back through the page history first, and leaves the screen only from the first page. The
// bar is rebuilt afterwards in either case.
void QVH5ViewController::goBack()
{
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
    } else if (NavigationController *nav = navigationController()) {
        nav->popViewController(true);
    }
    setupNavigation();
}

// Only the treasure and community pages share; any other type with a button returns at once.
void QVH5ViewController::shareAction()
{
    if (!H5Page::shares(m_h5Type))
        return;
    const H5Page::ShareContent share = H5Page::shareContent(m_h5Type);
    QString link = pageUrl(m_h5Type).toString(QUrl::FullyEncoded);
    const QString inviter = BaseViewController::isSignedIn() ? QVH5Context::currentInviterId() : QString();
    // A signed-in user with an invitation code gets it appended as inviteId, so the shared link
    // carries the inviter.
    if (!inviter.isEmpty())
        link += QStringLiteral("?inviteId=") + inviter;
    QVariantMap content;
    content.insert(QStringLiteral("text"), share.text);
    content.insert(QStringLiteral("image"), QStringList{share.imageName});
    content.insert(QStringLiteral("url"), link);
    content.insert(QStringLiteral("title"), share.title);
    content.insert(QStringLiteral("type"), QStringLiteral("auto"));

    // What the user picks in the sheet is shared; the outcome is not looked at.
    ShareService::shared().showShareSheet(content);

    // The publish screen is pushed right after the sheet is shown, without waiting for what the
    // user picks.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new QVPublishViewController, true);
}

bool QVH5ViewController::webViewShouldStartLoad(const WebView::NavigationRequest &request)
{
    const QString link = request.url.toString(QUrl::FullyEncoded);
    // Only the web host's own pages may start a login or a payment: the origin that started the
    // navigation must be the web host (not an inner frame of another site), and it must be the
    // whole page navigating, not a redirect.
    const bool trusted = request.mainFrame && !request.redirect && isOnWebHost(request.origin);
    // Both app links are swallowed by returning false, even when refused, so the web view never
    // tries to open the app's own scheme.
    if (link.endsWith(kLoginLink)) {
        if (trusted)
            presentLoginCtrl();
        else
            qCWarning(lcH5) << "login link ignored: not from a page of the web host";
        return false;
    }
    if (link.startsWith(kPayLink)) {
        if (trusted)
            openPayPage(link);
        else
            qCWarning(lcH5) << "pay link ignored: not from a page of the web host";
        return false;
    }
    // Any other non-web scheme is blocked in the main frame, while inner frames may still load it.
    if (request.mainFrame && !isWebScheme(request.url))
        return false;
    setupNavigation();
    return true;
}

void QVH5ViewController::openPayPage(const QString &link)
{
    // A signed-out user is sent to sign in instead, before the link is even read.
    if (!BaseViewController::isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    const PayLink pay = parsePayLink(link);
    if (pay.outcome != PayLink::Outcome::Valid) {
        if (pay.outcome == PayLink::Outcome::Refused)
            qCWarning(lcH5) << "pay link ignored: it needs a product and a positive whole count";
        return;
    }
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    QVH5PayPage *page = QVH5PayPage::make();
    // A page that offers no controller cannot be pushed, so it is deleted here.
    if (!page || !page->payPageController()) {
        qCWarning(lcH5) << "pay link ignored: no pay page is registered";
        delete page;
        return;
    }
    page->setProductId(pay.productId);
    page->setSeries(pay.series);
    page->setAcount(pay.acount);
    // The count doubles as the total in yuan: a count of 3 sets the total to "3".
    page->setTotalFee(pay.acount);
    // The name shows the treasure's issue number taken from the link.
    page->setName(QStringLiteral("一元夺宝-第%1期").arg(pay.series));
    page->setPayType(2);
    nav->pushViewController(page->payPageController(), true);
}

void QVH5ViewController::webViewDidStartLoad()
{
    setupNavigation();
    applyTitleRule();
}

void QVH5ViewController::webViewDidFinishLoad()
{
    // Ends the pull-to-reload spinner when a reload brought this load about.
    if (m_webView)
        m_webView->endRefreshing();
    // Only the first load shows the progress line.
    dropProgressView();
    setupNavigation();
    applyTitleRule();
}

void QVH5ViewController::webViewProgressUpdateProgress(double progress)
{
    // After the line is dropped, progress reports are ignored.
    if (m_progressView)
        m_progressView->setProgress(progress, true);
}

// Reads the title asynchronously from the page, and the callback holds the screen weakly so it
// gives up if the screen is gone. A non-empty page title wins, then the type's own title; for an
// unknown type with an empty page title the current title stays.
void QVH5ViewController::applyTitleRule()
{
    if (!m_webView)
        return;
    QPointer<QVH5ViewController> self(this);
    m_webView->evaluateJavaScript(QStringLiteral("document.title"), [self](const QVariant &result) {
        if (!self)
            return;
        const QString pageTitle = result.toString();
        if (!pageTitle.isEmpty())
            self->setTitle(pageTitle);
        else if (!H5Page::title(self->m_h5Type).isEmpty())
            self->setTitle(H5Page::title(self->m_h5Type));
    });
}
