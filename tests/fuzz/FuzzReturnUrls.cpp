#include "app/ReturnUrlRouter.h"
#include "core/AppKeys.h"
#include "core/AppServices.h"
#include "orders/ChannelPayment.h"
#include "platform/AlipayService.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/UnionPayService.h"
#include "platform/WeChatApi.h"

#include "FuzzAssert.h"
#include "FuzzSetup.h"

#include <QApplication>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <cstdint>

namespace {

const QString kWeChatAppId = QStringLiteral("wxfuzzapp");
// The one payment under way in every run, a WeChat prepay id or a UnionPay transaction number alike.
const QString kUnderWay = QStringLiteral("PAY-UNDERWAY");

// The apps a return URL may claim to come from: the three payment apps, another app, none.
const QString &sourceFor(uint8_t choice)
{
    static const QString sources[] = {WeChatApi::kSourceApplication, AlipayService::kSourceApplication,
                                      UnionPayService::kSourceApplication, QStringLiteral("com.example.other"), QString()};
    return sources[choice % 5];
}

int g_paySuccessPosts = 0;
QStringList g_paymentsNamed;

// The delegate's part a UnionPay success needs: its notice, posted at once rather than 0.3 s later.
class NoticeAtOnce : public AppServices
{
public:
    void changeToNearWithType(const QString &) override {}
    void changeToNearWithKey(const QString &) override {}
    void postPaySuccessNotiDelay(const QString &paymentReference) override
    {
        NotificationCenter::defaultCenter().postNotification(AppKeys::kPaySuccessNotification, paymentReference);
    }
    QString successOrderID() const override { return QString(); }
    void setSuccessOrderID(const QString &) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The results show HUD texts.
    makeApplication<QApplication>(argc, argv);
    static QObject *observer = new QObject;
    static NoticeAtOnce services;
    AppServices::setShared(&services);
    NotificationCenter::defaultCenter().addObserver(observer, AppKeys::kPaySuccessNotification, [](const Notification &notice) {
        ++g_paySuccessPosts;
        g_paymentsNamed << notice.object.toString();
    });
    return 0;
}

// Any URL the app is reopened with, claiming any source, through either open-URL entry: reading
// it never fails, a payment app's result is read only from the app's own scheme and a known
// payment app, and a payment counts as paid only for a success answer of WeChat to this app's
// identifier or of UnionPay on the app's own scheme. A success notice names the payment under way
// or none, and a payment it names comes back no second time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString &source = sourceFor(data[0] >> 1);
    const bool newerEntry = (data[0] & 1) != 0;
    const QUrl url(QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));

    AlipayService::shared().reset();
    UnionPayService::shared().reset();
    WeChatApi::shared().reset();
    (void)WeChatApi::shared().registerApp(kWeChatAppId, QStringLiteral("pmq"));
    Hud::clearShownTexts();
    g_paySuccessPosts = 0;
    g_paymentsNamed.clear();
    ChannelPayment::reset();
    static QObject page;
    ChannelPayment::start(kUnderWay, &page);

    ReturnUrlRouter router;
    FUZZ_ASSERT(newerEntry ? router.openUrl(url, source) : router.openUrlFromSource(url, source));

    const bool ownScheme = url.scheme().compare(AppKeys::kReturnScheme, Qt::CaseInsensitive) == 0;
    const bool paymentApp = source == WeChatApi::kSourceApplication || source == AlipayService::kSourceApplication
        || source == UnionPayService::kSourceApplication;
    const bool paymentReturn = ownScheme && paymentApp;
    const QString host = url.host();
    if (!AlipayService::shared().paymentResultUrls().isEmpty())
        FUZZ_ASSERT(paymentReturn && host == QLatin1String("safepay"));
    if (!AlipayService::shared().authResultUrls().isEmpty())
        FUZZ_ASSERT(paymentReturn && host == QLatin1String("platformapi"));
    if (!UnionPayService::shared().resultUrls().isEmpty())
        FUZZ_ASSERT(paymentReturn && host == QLatin1String("uppayresult"));
    if (!WeChatApi::shared().handledUrls().isEmpty())
        FUZZ_ASSERT(source == WeChatApi::kSourceApplication);

    const QUrlQuery query(url);
    bool retRead = false;
    const int ret = query.queryItemValue(QStringLiteral("ret")).toInt(&retRead);
    const bool weChatPaid = source == WeChatApi::kSourceApplication && url.scheme().toLower() == kWeChatAppId
        && host == QLatin1String("pay") && retRead && ret == WeChatApi::Success;
    const bool unionPayPaid = paymentReturn && host == QLatin1String("uppayresult")
        && query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded) == QLatin1String("success");
    if (g_paySuccessPosts > 0 || Hud::shownTexts().contains(QStringLiteral("支付成功")))
        FUZZ_ASSERT(weChatPaid || unionPayPaid);
    FUZZ_ASSERT(g_paySuccessPosts <= 1);
    // A notice names the payment under way or none, and the payment it names is settled: it is no
    // longer under way for a second result to name.
    for (const QString &named : std::as_const(g_paymentsNamed)) {
        FUZZ_ASSERT(named.isEmpty() || named == kUnderWay);
        if (named == kUnderWay)
            FUZZ_ASSERT(!ChannelPayment::take(kUnderWay));
    }
    return 0;
}
