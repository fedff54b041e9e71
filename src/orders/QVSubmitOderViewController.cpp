/*
 * A purchase page for one deal. The caller sets the deal and its first-order flag, and viewDidLoad
 * then builds a picture-and-name row, a quantity row with minus and plus buttons, a total row and
 * a submit button. Every change to the quantity is written into numLabel, and quantity() reads it
 * back from there, so the label text is the only place the count is kept. showTotal recomputes the
 * total through the static totalFor, using exact string decimals, and enables submit only when a
 * total exists. Submitting refreshes the user, sends a signed-out user to login, and otherwise
 * pushes one pay page carrying the order.
 */
#include "orders/QVSubmitOderViewController.h"

#include "orders/MoneyGate.h"
#include "orders/PayPageStyle_p.h"
#include "orders/QVPayNowViewController.h"

#include "common/UserInfoRefresher.h"
#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Height of the quantity and total rows; the quantity row's hairline also sits at its last pixel.
constexpr int kRowHeight = 50;

// A white child panel at a fixed frame; the rows of the page are stacked from these.
QWidget *whiteRow(QWidget *parent, const QString &name, const QRect &frame)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    row->setGeometry(frame);
    PayPageStyle::paint(row, Qt::white);
    return row;
}

} // namespace

QVSubmitOderViewController::QVSubmitOderViewController(QObject *parent)
    : BaseViewController(parent)
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
    setTitle(QStringLiteral("提交订单"));
}

QVSubmitOderViewController::~QVSubmitOderViewController() = default;

void QVSubmitOderViewController::setActivityInfo(const ActivityModel &activityInfo)
{
    m_activityInfo = activityInfo;
}

void QVSubmitOderViewController::setIsFirst(const QString &isFirst)
{
    m_isFirst = isFirst;
}

ImageView *QVSubmitOderViewController::headerImageView() const
{
    return m_headerImageView;
}

QLabel *QVSubmitOderViewController::productNameLabel() const
{
    return m_productNameLabel;
}

QLabel *QVSubmitOderViewController::singlePriceLabel() const
{
    return m_singlePriceLabel;
}

QLabel *QVSubmitOderViewController::numLabel() const
{
    return m_numLabel;
}

QPushButton *QVSubmitOderViewController::reduceBtn() const
{
    return m_reduceBtn;
}

QPushButton *QVSubmitOderViewController::plusBtn() const
{
    return m_plusBtn;
}

QLabel *QVSubmitOderViewController::totalFeeLabel() const
{
    return m_totalFeeLabel;
}

QPushButton *QVSubmitOderViewController::submitBtn() const
{
    return m_submitBtn;
}

void QVSubmitOderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("提交订单"));
    using namespace PayPageStyle;
    const int width = Screen::width();
    paint(view(), pageBackground());

    // The rows stack downward with 10 px gaps: deal row 10 to 100, quantity row 110 to 160, total
    // row 160 to 210, and the submit button 30 px below at 240.
    QWidget *deal = whiteRow(view(), QStringLiteral("dealRow"), QRect(0, 10, width, 90));
    m_headerImageView = new ImageView(deal);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setGeometry(15, 10, 70, 70);
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // The row placeholder image is passed along with the deal's picture URL.
    m_headerImageView->setImageWithUrl(m_activityInfo.imageURL(), ImageNames::name(ImageNames::RowPlaceholder));
    m_productNameLabel = label(deal, QStringLiteral("productNameLabel"), text(), font(16));
    m_productNameLabel->setGeometry(100, 12, width - 115, 40);
    m_productNameLabel->setWordWrap(true);
    m_productNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_productNameLabel->setText(m_activityInfo.name());
    m_singlePriceLabel = label(deal, QStringLiteral("singlePriceLabel"), accent(), font(15));
    m_singlePriceLabel->setGeometry(100, 56, width - 115, 24);
    // The unit price text is shown as the deal holds it, with "元" appended and no rounding.
    m_singlePriceLabel->setText(QStringLiteral("%1元").arg(m_activityInfo.nowPrice()));

    QWidget *count = whiteRow(view(), QStringLiteral("quantityRow"), QRect(0, 110, width, kRowHeight));
    QLabel *countCaption = label(count, QStringLiteral("quantityCaption"), text(), font(15));
    countCaption->setText(QStringLiteral("数量"));
    countCaption->setGeometry(15, 0, 100, kRowHeight);
    m_plusBtn = stepButton(count, QStringLiteral("plusBtn"), QStringLiteral("+"));
    // The stepper is laid out from the right edge: on a 375 px screen plus sits at x 328, the
    // count at 264 and minus at 232.
    m_plusBtn->setGeometry(width - 15 - 32, 9, 32, 32);
    m_numLabel = label(count, QStringLiteral("numLabel"), text(), font(15));
    m_numLabel->setGeometry(width - 15 - 32 - 64, 9, 64, 32);
    m_numLabel->setAlignment(Qt::AlignCenter);
    // The count starts at 1, and reduceAction never takes it below that.
    m_numLabel->setText(QStringLiteral("1"));
    m_reduceBtn = stepButton(count, QStringLiteral("reduceBtn"), QStringLiteral("−"));
    m_reduceBtn->setGeometry(width - 15 - 32 - 64 - 32, 9, 32, 32);
    connect(m_reduceBtn, &QPushButton::clicked, this, &QVSubmitOderViewController::reduceAction);
    connect(m_plusBtn, &QPushButton::clicked, this, &QVSubmitOderViewController::plusAction);
    // A hairline 15 px in from the left on the quantity row's bottom pixel, dividing it from the
    // total row.
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(15, kRowHeight - 1, width - 15, 1), count));

    QWidget *sum = whiteRow(view(), QStringLiteral("totalRow"), QRect(0, 110 + kRowHeight, width, kRowHeight));
    QLabel *sumCaption = label(sum, QStringLiteral("totalCaption"), text(), font(15));
    sumCaption->setText(QStringLiteral("总价"));
    sumCaption->setGeometry(15, 0, 100, kRowHeight);
    m_totalFeeLabel = label(sum, QStringLiteral("totalFeeLabel"), accent(), font(17, true));
    m_totalFeeLabel->setGeometry(115, 0, width - 130, kRowHeight);
    m_totalFeeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_submitBtn = actionButton(view(), QStringLiteral("submitBtn"), QStringLiteral("提交订单"));
    m_submitBtn->setGeometry(15, 110 + 2 * kRowHeight + 30, width - 30, 44);
    connect(m_submitBtn, &QPushButton::clicked, this, &QVSubmitOderViewController::submitAction);
    // Fills the total for the starting count of 1 and sets whether submit is enabled.
    showTotal();
}

QString QVSubmitOderViewController::quantityText() const
{
    // Until viewDidLoad has built the label, or once it is destroyed, the count reads as "1".
    return m_numLabel ? m_numLabel->text() : QStringLiteral("1");
}

qint64 QVSubmitOderViewController::quantity() const
{
    return StringUtil::integerValue(quantityText());
}

std::optional<QString> QVSubmitOderViewController::totalFor(qint64 quantity, const QString &nowPrice, const QString &firstPrice,
                                                            const QString &isFirst)
{
    // Exact decimals throughout: a sum of single-precision prices loses fen on large orders.
    QString sum;
    // Only the exact flag "0" applies the first-order price; any other flag, empty included,
    // charges every unit at nowPrice.
    if (isFirst == QLatin1String("0") && quantity == 1) {
        sum = firstPrice;
    } else if (isFirst == QLatin1String("0")) {
        sum = StringUtil::stringAddWithString(StringUtil::stringMutiplyWithString(QString::number(quantity - 1), nowPrice), firstPrice);
    } else {
        sum = StringUtil::stringMutiplyWithString(QString::number(quantity), nowPrice);
    }
    const QString rounded = StringUtil::stringRoundWithString(sum, 2);
    // A price text that is not a number comes back from the rounding as "NaN"; that case yields no
    // total.
    if (rounded == QLatin1String("NaN"))
        return std::nullopt;
    return rounded;
}

std::optional<QString> QVSubmitOderViewController::total() const
{
    return totalFor(quantity(), m_activityInfo.nowPrice(), m_activityInfo.firstPrice(), m_isFirst);
}

void QVSubmitOderViewController::showTotal()
{
    // Does nothing before the view is built.
    if (!m_totalFeeLabel)
        return;
    const std::optional<QString> sum = total();
    // A price that is not a number gives no total to pay.
    m_totalFeeLabel->setText(sum.value_or(QString()));
    // With no total the label is emptied and submit is disabled, so nothing unpriced can be
    // submitted.
    m_submitBtn->setEnabled(sum.has_value());
}

void QVSubmitOderViewController::reduceAction()
{
    const qint64 n = quantity();
    // At a count of 1 the label stays as it is, but the total is still refreshed.
    if (n > 1 && m_numLabel)
        m_numLabel->setText(QString::number(n - 1));
    showTotal();
}

void QVSubmitOderViewController::plusAction()
{
    // Each tap adds one with no upper limit.
    if (m_numLabel)
        m_numLabel->setText(QString::number(quantity() + 1));
    showTotal();
}

void QVSubmitOderViewController::userInfoNet()
{
    if (BaseViewController::isSignedIn())
        m_userInfoRefresher->refresh();
}

void QVSubmitOderViewController::submitAction()
{
    // The pay page opened by an earlier tap is still there (or still sliding in).
    if (m_payPage)
        return;
    // The user refresh goes out first, and the sign-in check runs straight after it.
    userInfoNet();
    if (!BaseViewController::isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    const std::optional<QString> sum = total();
    NavigationController *nav = navigationController();
    // Without a total or a navigation stack, the tap ends silently.
    if (!sum || !nav)
        return;
    auto *pay = new QVPayNowViewController(MoneyGate::running());
    pay->setPayType(0);
    pay->setStoreId(m_activityInfo.storeId());
    pay->setTotalFee(*sum);
    pay->setActivityId(m_activityInfo.commodityID());
    pay->setActivityCount(quantityText());
    pay->setName(m_activityInfo.name());
    pay->setIsFirst(m_isFirst);
    // The page is remembered before it is pushed, so a second tap during the push animation hits
    // the guard above.
    m_payPage = pay;
    nav->pushViewController(pay, true);
}
