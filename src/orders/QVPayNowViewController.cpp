#include "orders/QVPayNowViewController.h"

#include "core/AppKeys.h"
#include "orders/MoneyOutcomeFollower.h"
#include "orders/PayPageStyle_p.h"
#include "orders/UPPayUtil.h"
#include "orders/WeChatPayParams.h"

#include "common/UserInfoRefresher.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/StringUtil.h"
#include "model/GlobalData.h"
#include "net/PreparePayNetApi.h"
#include "platform/AlipayService.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PaymentSandbox.h"
#include "platform/Screen.h"
#include "platform/WeChatApi.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

const QString kPayFailed = QStringLiteral("支付失败");
const QString kPaid = QStringLiteral("支付成功");
// A channel's prepare whose answer was lost made nothing: it is a payment not made.
const QString kPrepareLost = QStringLiteral("支付未成功,可重新支付");

// Layout: the header panel, the balance row below it, the channel rows and the confirm button.
constexpr int kHeaderHeight = 84;
constexpr int kBalanceTop = 94;
constexpr int kBalanceHeight = 47;
constexpr int kCaptionHeight = 36;
constexpr int kChannelHeight = 56;
constexpr int kBottomTopWithoutBalance = 94;
constexpr int kConfirmTopWithoutBalance = 180;
constexpr int kConfirmTopWithoutChannels = 30;

} // namespace

QVPayNowViewController::QVPayNowViewController(MoneyGate *gate, QObject *parent)
    : BaseViewController(parent)
    , m_follower(new MoneyOutcomeFollower(gate, this))
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("支付订单"));
    connect(m_follower, &MoneyOutcomeFollower::moved, this, &QVPayNowViewController::paySuceessNoti);
    connect(m_follower, &MoneyOutcomeFollower::changed, this, [this](std::optional<MoneyOutcomeCheck::Result> settled) {
        // The rows follow the balance the check brought.
        if (settled)
            userRefreshed();
        refreshView();
    });
    connect(m_userInfoRefresher, &UserInfoRefresher::refreshed, this, &QVPayNowViewController::userRefreshed);
    connect(UserInfoRefresher::shared(), &UserInfoRefresher::refreshed, this, &QVPayNowViewController::userRefreshed);
}

QString QVPayNowViewController::productId() const
{
    return m_productId;
}

void QVPayNowViewController::setProductId(const QString &productId)
{
    m_productId = productId;
}

QString QVPayNowViewController::series() const
{
    return m_series;
}

void QVPayNowViewController::setSeries(const QString &series)
{
    m_series = series;
}

QString QVPayNowViewController::acount() const
{
    return m_acount;
}

void QVPayNowViewController::setAcount(const QString &acount)
{
    m_acount = acount;
}

QString QVPayNowViewController::totalFee() const
{
    return m_totalFee;
}

void QVPayNowViewController::setTotalFee(const QString &totalFee)
{
    m_totalFee = totalFee;
}

QString QVPayNowViewController::name() const
{
    return m_name;
}

void QVPayNowViewController::setName(const QString &name)
{
    m_name = name;
}

qint64 QVPayNowViewController::payType() const
{
    return m_payType;
}

void QVPayNowViewController::setPayType(qint64 payType)
{
    m_payType = payType;
}

QString QVPayNowViewController::storeId() const
{
    return m_storeId;
}

void QVPayNowViewController::setStoreId(const QString &storeId)
{
    m_storeId = storeId;
}

QString QVPayNowViewController::activityId() const
{
    return m_activityId;
}

void QVPayNowViewController::setActivityId(const QString &activityId)
{
    m_activityId = activityId;
}

QString QVPayNowViewController::activityCount() const
{
    return m_activityCount;
}

void QVPayNowViewController::setActivityCount(const QString &activityCount)
{
    m_activityCount = activityCount;
}

QString QVPayNowViewController::isFirst() const
{
    return m_isFirst;
}

void QVPayNowViewController::setIsFirst(const QString &isFirst)
{
    m_isFirst = isFirst;
}

ViewController *QVPayNowViewController::payPageController()
{
    return this;
}

PreparePayNetApi *QVPayNowViewController::preparePayNetApi() const
{
    return m_preparePayNetApi.get();
}

QLabel *QVPayNowViewController::productNameLabel() const
{
    return m_productNameLabel;
}

QLabel *QVPayNowViewController::totalFeeLabel() const
{
    return m_totalFeeLabel;
}

QWidget *QVPayNowViewController::yueBottonView() const
{
    return m_yueBottonView;
}

QLabel *QVPayNowViewController::myBalanceLabel() const
{
    return m_myBalanceLabel;
}

QPushButton *QVPayNowViewController::yueSelectBtn() const
{
    return m_yueSelectBtn;
}

QWidget *QVPayNowViewController::bottomView() const
{
    return m_bottomView;
}

QPushButton *QVPayNowViewController::zhifubaoSelectBtn() const
{
    return m_zhifubaoSelectBtn;
}

QPushButton *QVPayNowViewController::weixinSelectBtn() const
{
    return m_weixinSelectBtn;
}

QPushButton *QVPayNowViewController::yinlianSelectBtn() const
{
    return m_yinlianSelectBtn;
}

QPushButton *QVPayNowViewController::confirmPayBtn() const
{
    return m_confirmPayBtn;
}

QLabel *QVPayNowViewController::outcomeLabel() const
{
    return m_outcomeLabel;
}

bool QVPayNowViewController::isOutcomeUnknown() const
{
    return m_follower->isOutcomeUnknown();
}

std::optional<qint64> QVPayNowViewController::totalFen() const
{
    return StringUtil::fenFromYuanText(m_totalFee);
}

qint64 QVPayNowViewController::balanceFen()
{
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    return user ? StringUtil::integerValue(user->balance()) : 0;
}

int QVPayNowViewController::bottomTopCons() const
{
    return m_topHidden ? kBottomTopWithoutBalance : kBottomTopDefault;
}

int QVPayNowViewController::confirmBtnTopCons() const
{
    if (m_bottomHidden)
        return kConfirmTopWithoutChannels;
    return m_topHidden ? kConfirmTopWithoutBalance : kConfirmTopDefault;
}

void QVPayNowViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("支付订单"));
    buildView();
    m_productNameLabel->setText(m_name);
    m_totalFeeLabel->setText(QStringLiteral("¥%1").arg(m_totalFee));

    applyFirstStep();
    refreshView();

    // The observation ends with the page. The notice names the WeChat Pay or UnionPay payment
    // that succeeded: only the page whose latest channel payment it is goes back.
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kPaySuccessNotification, [this](const Notification &notice) {
        (void)takeChannelSuccess(notice.object.toString());
    });
}

void QVPayNowViewController::applyFirstStep()
{
    // A total that cannot be read pays nothing: the rows are laid out as for 0 and confirm stays off.
    const qint64 total = totalFen().value_or(0);
    const qint64 balance = balanceFen();
    if (balance < 1) {
        m_topHidden = true;
        m_bottomHidden = false;
        m_yueSelected = false;
        chooseChannel(Channel::Alipay);
        m_leftPayAmount = total;
    } else if (balance >= total) {
        m_yueSelected = true;
        m_topHidden = false;
        m_bottomHidden = true;
        chooseChannel(Channel::None);
        m_leftPayAmount = 0;
    } else {
        m_yueSelected = true;
        m_topHidden = false;
        m_bottomHidden = false;
        chooseChannel(Channel::Alipay);
        m_leftPayAmount = total - balance;
    }
}

void QVPayNowViewController::buildView()
{
    using namespace PayPageStyle;
    const int width = Screen::width();
    QWidget *page = view();
    paint(page, pageBackground());

    auto *header = new QWidget(page);
    header->setObjectName(QStringLiteral("payHeaderView"));
    header->setGeometry(0, 0, width, kHeaderHeight);
    paint(header, Qt::white);
    m_productNameLabel = label(header, QStringLiteral("productNameLabel"), text(), font(16));
    m_productNameLabel->setGeometry(15, 12, width - 30, 24);
    QLabel *caption = label(header, QStringLiteral("totalCaptionLabel"), secondaryText(), font(14));
    caption->setText(QStringLiteral("订单金额"));
    caption->setGeometry(15, 46, 100, 26);
    m_totalFeeLabel = label(header, QStringLiteral("totalFeeLabel"), accent(), font(18, true));
    m_totalFeeLabel->setGeometry(115, 46, width - 130, 26);
    m_totalFeeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_yueBottonView = new QWidget(page);
    m_yueBottonView->setObjectName(QStringLiteral("yueBottonView"));
    m_yueBottonView->setGeometry(0, kBalanceTop, width, kBalanceHeight);
    paint(m_yueBottonView, Qt::white);
    m_yueSelectBtn1 = rowButton(m_yueBottonView, QStringLiteral("yueSelectBtn1"));
    m_yueSelectBtn1->setGeometry(0, 0, width, kBalanceHeight);
    m_myBalanceLabel = label(m_yueBottonView, QStringLiteral("myBalanceLabel"), text(), font(15));
    m_myBalanceLabel->setGeometry(15, 0, width - 90, kBalanceHeight);
    m_myBalanceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_yueSelectBtn = imageButton(m_yueBottonView, QStringLiteral("yueSelectBtn"));
    m_yueSelectBtn->setGeometry(width - 15 - 46, (kBalanceHeight - 28) / 2, 46, 28);
    connect(m_yueSelectBtn, &QPushButton::clicked, this, &QVPayNowViewController::yueSelectAction);
    connect(m_yueSelectBtn1, &QPushButton::clicked, this, &QVPayNowViewController::yueSelectAction);

    m_bottomView = new QWidget(page);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->resize(width, kCaptionHeight + 3 * kChannelHeight);
    QLabel *channels = label(m_bottomView, QStringLiteral("channelCaptionLabel"), secondaryText(), font(13));
    channels->setText(QStringLiteral("选择支付方式"));
    channels->setGeometry(15, 0, width - 30, kCaptionHeight);
    int y = kCaptionHeight;
    QPushButton *check = nullptr;
    channelRow(m_bottomView, y, ImageNames::AlipayLogo, QStringLiteral("支付宝支付"), QStringLiteral("zhifubaoSelectBtn"), &check,
               &QVPayNowViewController::zhifubaoSelectAction);
    m_zhifubaoSelectBtn = check;
    y += kChannelHeight;
    channelRow(m_bottomView, y, ImageNames::WeChatPayLogo, QStringLiteral("微信支付"), QStringLiteral("weixinSelectBtn"), &check,
               &QVPayNowViewController::weixinSelectAction);
    m_weixinSelectBtn = check;
    y += kChannelHeight;
    channelRow(m_bottomView, y, ImageNames::UnionPayLogo, QStringLiteral("银联支付"), QStringLiteral("yinlianSelectBtn"), &check,
               &QVPayNowViewController::yinlianSelectAction);
    m_yinlianSelectBtn = check;

    m_confirmPayBtn = actionButton(page, QStringLiteral("confirmPayBtn"), QStringLiteral("确认支付"));
    connect(m_confirmPayBtn, &QPushButton::clicked, this, &QVPayNowViewController::confirmAction);
    m_outcomeLabel = label(page, QStringLiteral("outcomeLabel"), accent(), font(14));
    m_outcomeLabel->setAlignment(Qt::AlignCenter);
    m_outcomeLabel->setWordWrap(true);
    m_outcomeLabel->hide();
}

QWidget *QVPayNowViewController::channelRow(QWidget *parent, int y, ImageNames::Picture icon, const QString &title, const QString &name,
                                            QPushButton **checkButton, void (QVPayNowViewController::*action)())
{
    using namespace PayPageStyle;
    const int width = parent->width();
    auto *row = new QWidget(parent);
    row->setObjectName(name + QStringLiteral("Row"));
    row->setGeometry(0, y, width, kChannelHeight);
    paint(row, Qt::white);
    QPushButton *twin = rowButton(row, name + QStringLiteral("1"));
    twin->setGeometry(0, 0, width, kChannelHeight);
    auto *iconView = new QLabel(row);
    iconView->setObjectName(name + QStringLiteral("Icon"));
    iconView->setPixmap(Images::named(icon));
    iconView->setScaledContents(true);
    iconView->setGeometry(15, (kChannelHeight - 32) / 2, 32, 32);
    iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel *titleLabel = label(row, name + QStringLiteral("Title"), text(), font(15));
    titleLabel->setText(title);
    titleLabel->setGeometry(60, 0, width - 120, kChannelHeight);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPushButton *button = imageButton(row, name);
    button->setGeometry(width - 15 - 22, (kChannelHeight - 22) / 2, 22, 22);
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(15, kChannelHeight - 1, width - 15, 1), row));
    connect(button, &QPushButton::clicked, this, action);
    connect(twin, &QPushButton::clicked, this, action);
    *checkButton = button;
    return row;
}

void QVPayNowViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    userInfoNet();
    // A payment or withdrawal whose outcome is still open holds every money request back.
    m_follower->followOpen();
    refreshView();
}

void QVPayNowViewController::chooseChannel(Channel channel)
{
    m_zhifubaoSelected = channel == Channel::Alipay;
    m_weixinSelected = channel == Channel::WeChat;
    m_yinlianSelected = channel == Channel::UnionPay;
}

QVPayNowViewController::Channel QVPayNowViewController::channel() const
{
    if (m_zhifubaoSelected)
        return Channel::Alipay;
    if (m_weixinSelected)
        return Channel::WeChat;
    if (m_yinlianSelected)
        return Channel::UnionPay;
    return Channel::None;
}

void QVPayNowViewController::refreshView()
{
    if (!isViewLoaded())
        return;
    using PayPageStyle::setButtonImage;
    setButtonImage(m_yueSelectBtn, m_yueSelected ? ImageNames::name(ImageNames::BalanceSwitchOn) : ImageNames::name(ImageNames::BalanceSwitchOff));
    setButtonImage(m_zhifubaoSelectBtn, m_zhifubaoSelected ? ImageNames::name(ImageNames::ChoiceChecked) : ImageNames::name(ImageNames::ChoiceUnchecked));
    setButtonImage(m_weixinSelectBtn, m_weixinSelected ? ImageNames::name(ImageNames::ChoiceChecked) : ImageNames::name(ImageNames::ChoiceUnchecked));
    setButtonImage(m_yinlianSelectBtn, m_yinlianSelected ? ImageNames::name(ImageNames::ChoiceChecked) : ImageNames::name(ImageNames::ChoiceUnchecked));
    m_yueBottonView->setHidden(m_topHidden);
    m_bottomView->setHidden(m_bottomHidden);
    m_bottomView->move(0, bottomTopCons());
    const int width = Screen::width();
    m_confirmPayBtn->setGeometry(15, kBalanceTop + kBalanceHeight + confirmBtnTopCons(), width - 30, 44);
    const QString title =
        m_leftPayAmount == 0 ? QStringLiteral("确认支付") : QStringLiteral("确认支付¥%1").arg(StringUtil::yuanTextFromFen(m_leftPayAmount));
    m_follower->showOn(m_outcomeLabel, m_confirmPayBtn, title, totalFen().has_value() && !m_paid);
    const QRect confirm = m_confirmPayBtn->geometry();
    m_outcomeLabel->setGeometry(confirm.x(), confirm.bottom() + 11, confirm.width(), 40);
    m_myBalanceLabel->setText(QStringLiteral("我的余额 ¥%1").arg(StringUtil::yuanTextFromFen(balanceFen())));
}

void QVPayNowViewController::applyBalanceRule(bool keepChannel)
{
    const qint64 total = totalFen().value_or(0);
    const qint64 balance = balanceFen();
    if (m_yueSelected && balance >= total) {
        m_bottomHidden = true;
        chooseChannel(Channel::None);
        m_leftPayAmount = 0;
        return;
    }
    const bool rowsStayed = !m_bottomHidden;
    m_bottomHidden = false;
    if (!keepChannel || !rowsStayed || channel() == Channel::None)
        chooseChannel(Channel::Alipay);
    m_leftPayAmount = m_yueSelected ? total - balance : total;
}

void QVPayNowViewController::yueSelectAction()
{
    if (m_topHidden)
        return;
    m_yueSelected = !m_yueSelected;
    applyBalanceRule(false);
    refreshView();
}

void QVPayNowViewController::zhifubaoSelectAction()
{
    chooseChannel(Channel::Alipay);
    refreshView();
}

void QVPayNowViewController::weixinSelectAction()
{
    chooseChannel(Channel::WeChat);
    refreshView();
}

void QVPayNowViewController::yinlianSelectAction()
{
    chooseChannel(Channel::UnionPay);
    refreshView();
}

void QVPayNowViewController::userInfoNet()
{
    if (BaseViewController::isSignedIn())
        m_userInfoRefresher->refresh();
}

void QVPayNowViewController::userRefreshed()
{
    if (m_paid || !isViewLoaded())
        return;
    // A balance that became usable or unusable decides the rows afresh, as on opening: a
    // balance row left showing an empty balance would offer to pay with it. Otherwise the rows
    // follow the new balance as the switch would set them, keeping the chosen channel while the
    // channel rows stay.
    if ((balanceFen() < 1) != m_topHidden)
        applyFirstStep();
    else
        applyBalanceRule(true);
    refreshView();
}

void QVPayNowViewController::confirmAction()
{
    // One payment at a time: a prepare request the server may already have charged is never
    // stopped for a second one, and a paid page pays nothing more.
    if (m_paid || m_preparePayNetApi.isRunning())
        return;
    // Signed out, or a money request of the user still open: the follower does what the tap means.
    if (!m_follower->mayStart())
        return;
    if (!totalFen())
        return;
    if (m_leftPayAmount == 0)
        payWithBlance();
    else if (m_zhifubaoSelected)
        payWithAliPay();
    else if (m_weixinSelected)
        payWithWX();
    else if (m_yinlianSelected)
        payWithUnit();
}

void QVPayNowViewController::preparePay(const QString &accountType, PrepareAnswered onCorrect)
{
    const std::optional<qint64> total = totalFen();
    if (!total)
        return;
    // The whole total in fen goes to the server, never the remainder: it takes the balance share itself.
    const QString amount = QString::number(*total);
    PreparePayNetApi *api = nullptr;
    if (isNonEmptyValue(m_productId))
        api = new PreparePayNetApi(amount, accountType, m_productId, m_series, m_acount, m_yueSelected, this);
    else if (isNonEmptyValue(m_activityId))
        api = new PreparePayNetApi(amount, accountType, m_storeId, m_yueSelected, m_activityId, m_activityCount, m_isFirst, this);
    else
        api = new PreparePayNetApi(amount, accountType, m_storeId, m_yueSelected, this);
    const bool balanceOnly = accountType == PreparePayNetApi::kAccountBalance;
    // A channel's prepare makes no order and moves no money; the channel's own service settles
    // it with the server. Only the local payment sandbox's sheet settles it through the client,
    // by a notice whose answer may be lost like any other.
    if (!balanceOnly && !PaymentSandbox::isEnabled()) {
        startPrepare(api, std::move(onCorrect));
        return;
    }
    // A payment from the balance (or the sheet's notice) may be carried out although its answer
    // is lost: what the server holds just before it goes tells this payment's order from any
    // made before. A balance payment's success is the follower's news (moved).
    const qint64 fromBalance = balanceOnly ? *total : m_yueSelected ? std::min(balanceFen(), *total) : 0;
    const MoneyOutcomeCheck::Trace trace =
        MoneyOutcomeVerdict::payment(isNonEmptyValue(m_productId) ? m_productId : QString(), isNonEmptyValue(m_activityId) ? m_activityId : QString(),
                                     m_storeId, *total, fromBalance);
    MoneyOutcomeFollower::SendsItself prepares;
    if (!balanceOnly) {
        prepares = [this, onCorrect = std::move(onCorrect)](BaseNetApi *request) {
            startPrepare(static_cast<PreparePayNetApi *>(request), onCorrect);
        };
    }
    m_follower->sendOnceRead(MoneyOutcomeCheck::Kind::Payment, trace, *total, api, std::move(prepares));
}

void QVPayNowViewController::startPrepare(PreparePayNetApi *api, PrepareAnswered onCorrect)
{
    m_preparePayNetApi.start(
        this, api, BaseNetApi::LoadingRole | BaseNetApi::SessionExpiryRole,
        [this, onCorrect = std::move(onCorrect)](PreparePayNetApi *request) {
            if (request->isOutcomeUnknown()) {
                prepareLost();
                return;
            }
            if (request->isCorrectResult())
                onCorrect(this, request);
            // A sheet the channel showed is followed from its notice on (followSheet); any other
            // end of the prepare leaves nothing to follow.
            m_follower->abandon();
        },
        [this](PreparePayNetApi *request) {
            if (request->isOutcomeUnknown())
                prepareLost();
            else
                m_follower->abandon();
        });
}

bool QVPayNowViewController::followSheet(const QString &prepayId)
{
    // The sheet's notice is what settles the payment: it is followed from before the sheet shows,
    // and no sheet shows while another request of the user is open or once its user is gone.
    if (!PaymentSandbox::isEnabled())
        return true;
    return m_follower->awaitNotice(prepayId);
}

void QVPayNowViewController::prepareLost()
{
    // A channel's prepare whose answer is lost is a payment not made: no channel was started with it.
    m_follower->abandon();
    m_follower->setOwnLine(kPrepareLost);
}

void QVPayNowViewController::payWithBlance()
{
    preparePay(PreparePayNetApi::kAccountBalance, {});
}

void QVPayNowViewController::payWithAliPay()
{
    preparePay(PreparePayNetApi::kAccountAlipay, [](QVPayNowViewController *page, PreparePayNetApi *api) {
        const std::optional<QString> order = api->getPrepayId();
        if (!order) {
            Hud::showText(kPayFailed);
            return;
        }
        if (!page->followSheet(*order))
            return;
        // The payment service keeps the callback until the app is reopened, past this page, and
        // takes no context object that would drop it: the result finds its page by its payment.
        const QString reference = AlipayService::paymentOf(*order);
        page->handToChannel(reference, [&] {
            AlipayService::shared().payOrder(*order, AppKeys::kReturnScheme, [reference](const QVariantMap &result) {
                alipayAnswered(reference, result);
            });
            return true;
        });
    });
}

void QVPayNowViewController::alipayAnswered(const QString &reference, const QVariantMap &result)
{
    // The result is the news of its own payment: of its owner, and of the page that started it
    // while that page still exists.
    const std::optional<ChannelPayment> payment = ChannelPayment::take(reference);
    auto *page = payment ? qobject_cast<QVPayNowViewController *>(payment->page()) : nullptr;
    if (!page || !payment->isToldNow())
        return;
    if (result.value(QStringLiteral("resultStatus")).toString() == QLatin1String("9000")) {
        // A payment the page has since followed by another closes nothing: it is only told.
        if (!page->takeChannelSuccess(reference))
            Hud::showText(kPaid);
        return;
    }
    const QString memo = StringUtil::convertUnicodeToString(result.value(QStringLiteral("memo")).toString());
    if (!memo.isEmpty())
        Hud::showText(memo);
}

void QVPayNowViewController::payWithWX()
{
    // Without the merchant key no request can be signed: nothing is prepared for it.
    if (!WeChatPayParams::hasMerchantKey()) {
        Hud::showText(kPayFailed);
        return;
    }
    preparePay(PreparePayNetApi::kAccountWeChat, [](QVPayNowViewController *page, PreparePayNetApi *api) {
        const std::optional<QString> prepayId = api->getPrepayId();
        const std::optional<WeChatPayRequest> request = prepayId ? WeChatPayParams::payRequest(*prepayId) : std::nullopt;
        if (!request) {
            Hud::showText(kPayFailed);
            return;
        }
        if (page->followSheet(request->prepayId))
            page->handToChannel(request->prepayId, [&] { return WeChatApi::shared().sendPayRequest(*request); });
    });
}

void QVPayNowViewController::payWithUnit()
{
    preparePay(PreparePayNetApi::kAccountUnionPay, [](QVPayNowViewController *page, PreparePayNetApi *api) {
        const std::optional<QString> transactionNumber = api->getPrepayId();
        if (!transactionNumber) {
            Hud::showText(kPayFailed);
            return;
        }
        if (page->followSheet(*transactionNumber))
            page->handToChannel(*transactionNumber, [&] { return UPPayUtil::uppayWithTN(*transactionNumber, page); });
    });
}

void QVPayNowViewController::handToChannel(const QString &reference, const std::function<bool()> &hand)
{
    // Recorded before the channel has it: a channel may come back before the call returns.
    m_channelPayment = ChannelPayment::start(reference, this);
    if (hand())
        return;
    (void)ChannelPayment::take(reference);
    m_channelPayment.reset();
    Hud::showText(kPayFailed);
}

bool QVPayNowViewController::takeChannelSuccess(const QString &reference)
{
    // Only this page's latest channel payment, and only while its owner's news may be shown.
    if (!m_channelPayment || reference.isEmpty() || m_channelPayment->reference() != reference || !m_channelPayment->isToldNow())
        return false;
    m_channelPayment.reset();
    paySuceessNoti();
    return true;
}

void QVPayNowViewController::paySuceessNoti()
{
    if (m_paid)
        return;
    m_paid = true;
    // A payment being read for is not made now: the page is done.
    m_follower->abandon();
    // A paid page awaits no channel's result any more.
    m_channelPayment.reset();
    UserInfoRefresher::refreshAfterMoneyMoved(this);
    refreshView();
    Hud::showText(kPaid);
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    const qsizetype here = stack.indexOf(this);
    if (here < 0)
        return;
    ViewController *target = GlobalData::sharedInstance()->popToAfterPayVC();
    const qsizetype there = target ? stack.indexOf(target) : -1;
    if (there >= 0 && there < here)
        nav->popToViewController(target, true);
    else if (here > 0)
        nav->popToViewController(stack.at(here - 1), true);
}
