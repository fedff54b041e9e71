/*
 * Builds the pay-at-store page and turns a typed amount into a pay page. viewDidLoad lays out
 * three stacked parts from the stored store info: the picture and name row, the amount row with
 * its field, and the submit button. The store therefore has to be set before the view loads.
 * submitAction checks the sign-in and then the amount before it pushes a QVPayNowViewController.
 * m_payPage remembers that page so that repeated taps push only one.
 */
#include "orders/QVYouHuiViewController.h"

#include "orders/MoneyGate.h"
#include "orders/PayPageStyle_p.h"
#include "orders/QVPayNowViewController.h"

#include "common/UserInfoRefresher.h"
#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

constexpr int kAmountRowHeight = 50;
// The empty margin right of the typed amount.
constexpr int kFieldRightMargin = 20;

} // namespace

// The store-taking constructor delegates here, so both constructors create the refresher, with
// this page passed as both of its arguments.
QVYouHuiViewController::QVYouHuiViewController(QObject *parent)
    : BaseViewController(parent)
    , m_userInfoRefresher(new UserInfoRefresher(this, this))
{
}

QVYouHuiViewController::QVYouHuiViewController(const StoreInfoModel &storeInfo, QObject *parent)
    : QVYouHuiViewController(parent)
{
    // Assigned after the delegated constructor has run. It must come before viewDidLoad, which is
    // the only place the title and rows read the store.
    m_storeInfo = storeInfo;
}

QVYouHuiViewController::~QVYouHuiViewController() = default;

void QVYouHuiViewController::setStoreInfo(const StoreInfoModel &storeInfo)
{
    // A store set after the view has loaded changes neither the title, the picture nor the name.
    // The payment still uses it, because submitAction reads it on each tap.
    m_storeInfo = storeInfo;
}

ImageView *QVYouHuiViewController::headerImageView() const
{
    return m_headerImageView;
}

QLineEdit *QVYouHuiViewController::priceTF() const
{
    return m_priceTF;
}

QPushButton *QVYouHuiViewController::submitBtn() const
{
    return m_submitBtn;
}

void QVYouHuiViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    using namespace PayPageStyle;
    const int width = Screen::width();
    paint(view(), pageBackground());
    setTitle(m_storeInfo.storeName());

    auto *store = new QWidget(view());
    store->setObjectName(QStringLiteral("storeRow"));
    // The store row spans y 10 to 100. The amount row starts at 110, leaving a 10-point gap
    // between them.
    store->setGeometry(0, 10, width, 90);
    paint(store, Qt::white);
    m_headerImageView = new ImageView(store);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setGeometry(15, 10, 70, 70);
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    const QStringList pictures = m_storeInfo.imgURLList();
    // With no pictures the placeholder is shown. Otherwise the first URL loads, with the same
    // placeholder shown meanwhile.
    if (pictures.isEmpty())
        m_headerImageView->setImageNamed(ImageNames::name(ImageNames::RowPlaceholder));
    else
        m_headerImageView->setImageWithUrl(pictures.first(), ImageNames::name(ImageNames::RowPlaceholder));
    QLabel *storeName = label(store, QStringLiteral("storeNameLabel"), text(), font(16));
    // x 100 is the picture's 15 + 70 plus a 15 gap. The width minus 115 leaves 15 free on the
    // right.
    storeName->setGeometry(100, 10, width - 115, 70);
    storeName->setWordWrap(true);
    storeName->setText(m_storeInfo.storeName());

    auto *amount = new QWidget(view());
    amount->setObjectName(QStringLiteral("amountRow"));
    amount->setGeometry(0, 110, width, kAmountRowHeight);
    paint(amount, Qt::white);
    QLabel *caption = label(amount, QStringLiteral("amountCaption"), text(), font(15));
    caption->setText(QStringLiteral("消费金额(元)"));
    caption->setGeometry(15, 0, 110, kAmountRowHeight);
    m_priceTF = new QLineEdit(amount);
    m_priceTF->setObjectName(QStringLiteral("priceTF"));
    m_priceTF->setFont(font(16));
    m_priceTF->setFrame(false);
    m_priceTF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priceTF->setPlaceholderText(QStringLiteral("请输入消费金额"));
    // The hint only shapes the input method; any text can still be typed. The amount is checked
    // only in submitAction.
    m_priceTF->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_priceTF->setTextMargins(0, 0, kFieldRightMargin, 0);
    // The field starts at x 125, where the 110-wide caption starting at x 15 ends. It is 40 high
    // at y 5, which centres it in the 50-high row.
    m_priceTF->setGeometry(125, 5, width - 125, kAmountRowHeight - 10);
    // Return ends the editing by clearing the focus through textFieldShouldReturn.
    connect(m_priceTF, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(m_priceTF); });

    m_submitBtn = actionButton(view(), QStringLiteral("submitBtn"), QStringLiteral("确认付款"));
    // The button sits 30 below the amount row: y = 110 + 50 + 30 = 190.
    m_submitBtn->setGeometry(15, 110 + kAmountRowHeight + 30, width - 30, 44);
    connect(m_submitBtn, &QPushButton::clicked, this, &QVYouHuiViewController::submitAction);
}

bool QVYouHuiViewController::textFieldShouldReturn(QLineEdit *textField)
{
    // A null field is tolerated; the result is true either way.
    if (textField)
        textField->clearFocus();
    return true;
}

void QVYouHuiViewController::userInfoNet()
{
    // Signed-out users trigger no refresh.
    if (BaseViewController::isSignedIn())
        m_userInfoRefresher->refresh();
}

void QVYouHuiViewController::submitAction()
{
    // The pay page opened by an earlier tap is still there (or still sliding in).
    if (m_payPage)
        return;
    // The refresh goes out before the checks. A signed-out tap sends nothing and goes straight to
    // the login page.
    userInfoNet();
    if (!BaseViewController::isSignedIn()) {
        presentLoginCtrl();
        return;
    }
    // A field that no longer exists reads as empty text, which is then given to the validator.
    const QString amount = m_priceTF ? m_priceTF->text() : QString();
    if (!ControlUtil::validateMoney(amount)) {
        Hud::showText(QStringLiteral("金额为整数或者最多两位小数"));
        return;
    }
    // Nothing to pay would end in "支付成功" for nothing; an amount past any real bill cannot be paid.
    const std::optional<qint64> fen = StringUtil::fenFromYuanText(amount);
    // Both a failed conversion and a zero value stop here, with one message for both.
    if (!fen || *fen == 0) {
        Hud::showText(QStringLiteral("请输入正确的金额"));
        return;
    }
    NavigationController *nav = navigationController();
    // Without a navigation controller the tap does nothing and shows no message.
    if (!nav)
        return;
    auto *pay = new QVPayNowViewController(MoneyGate::running());
    pay->setPayType(0);
    pay->setStoreId(m_storeInfo.storeId());
    // The fee is handed over as the typed yuan text. The fen value serves only the check above.
    pay->setTotalFee(amount);
    pay->setName(m_storeInfo.storeName());
    // Stored before the push. The QPointer clears when the pay page is destroyed, and only then
    // can a tap open a new one.
    m_payPage = pay;
    nav->pushViewController(pay, true);
}
