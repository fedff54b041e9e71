#pragma once

#include "orders/ChannelPayment.h"
#include "orders/MoneyOutcomeCheck.h"

#include "core/BaseViewController.h"
#include "core/QVH5PayPage.h"
#include "model/OrderInfoModel.h"
#include "net/PreparePayNetApi.h"
#include "net/ScreenRequest.h"
#include "platform/ImageNames.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class MoneyGate;
class MoneyOutcomeFollower;
class QLabel;
class QPushButton;
class UserInfoRefresher;

// The pay page, the last step of every purchase: what is paid for and the total, the user's
// balance spent first while its switch is on, one outside channel (Alipay, WeChat Pay, UnionPay)
// for the rest. Confirming asks the server to prepare the payment and hands its answer to the
// chosen channel; a success goes back to the page registered in GlobalData::popToAfterPayVC when
// it is on this page's own stack, else one step back. All amounts are whole fen, exactly.
// The opener sets the inputs before pushing it. A balance payment, and with the local payment
// sandbox the sheet's notice, is followed to its outcome by its MoneyOutcomeCheck, which goes on
// when the user leaves; while the user's last payment's or withdrawal's outcome is open
// (MoneyGate) the page pays nothing and says so. Leaving the stack stops the other requests.
class QVPayNowViewController : public BaseViewController, public QVH5PayPage
{
    Q_OBJECT
public:
    // The top of the channel rows and of the confirm button as the page lays them out by default.
    static constexpr int kBottomTopDefault = 151;
    static constexpr int kConfirmTopDefault = 227;

    // An empty pay page titled "支付订单", whose payments pass `gate` (none goes without one).
    explicit QVPayNowViewController(MoneyGate *gate, QObject *parent = nullptr);

    // The one-yuan-treasure product id (a treasure payment when present).
    QString productId() const;
    void setProductId(const QString &productId) override;
    // The treasure's issue number.
    QString series() const;
    void setSeries(const QString &series) override;
    // The number of treasure shares.
    QString acount() const;
    void setAcount(const QString &acount) override;
    // The total to pay in yuan as text ("29.70", "12.5", "5"), shown as set.
    QString totalFee() const;
    void setTotalFee(const QString &totalFee) override;
    // What is paid for, shown as the product name.
    QString name() const;
    void setName(const QString &name) override;
    // The payment kind (0 from the order pages, 2 from the web link; nothing reads it).
    qint64 payType() const;
    void setPayType(qint64 payType) override;
    // The store paid (deal and store payments).
    QString storeId() const;
    // Sets the store paid.
    void setStoreId(const QString &storeId);
    // The deal bought (a deal payment when present and no product id is).
    QString activityId() const;
    // Sets the deal bought.
    void setActivityId(const QString &activityId);
    // The number of deal units, as text.
    QString activityCount() const;
    // Sets the number of deal units.
    void setActivityCount(const QString &activityCount);
    // The deal's first-order flag ("0": the first unit at the first-order price), sent on.
    QString isFirst() const;
    // Sets the deal's first-order flag.
    void setIsFirst(const QString &isFirst);
    ViewController *payPageController() override;

    // The total in whole fen; nothing when the total is not a non-negative amount with at most two decimals.
    [[nodiscard]] std::optional<qint64> totalFen() const;
    // The signed-in user's balance in whole fen (0 when signed out or unreadable).
    [[nodiscard]] static qint64 balanceFen();

    // Whether the balance switch is on (the balance is spent first).
    bool yueSelected() const { return m_yueSelected; }
    // Whether Alipay is the chosen channel.
    bool zhifubaoSelected() const { return m_zhifubaoSelected; }
    // Whether WeChat Pay is the chosen channel.
    bool weixinSelected() const { return m_weixinSelected; }
    // Whether UnionPay is the chosen channel.
    bool yinlianSelected() const { return m_yinlianSelected; }
    // Whether the balance row is hidden (for the page's whole life once it is).
    bool topHidden() const { return m_topHidden; }
    // Whether the channel rows are hidden.
    bool bottomHidden() const { return m_bottomHidden; }
    // The fen still to pay through a channel after the balance; 0 pays from the balance alone.
    qint64 leftPayAmount() const { return m_leftPayAmount; }
    // The top of the channel rows, in points from the page's top.
    int bottomTopCons() const;
    // The top of the confirm button, in points below the balance row.
    int confirmBtnTopCons() const;
    // The latest prepare request while it exists.
    PreparePayNetApi *preparePayNetApi() const;

    // The label of what is paid for.
    QLabel *productNameLabel() const;
    // The label of the total, "¥" and the text as set.
    QLabel *totalFeeLabel() const;
    // The balance row.
    QWidget *yueBottonView() const;
    // The balance text of the balance row.
    QLabel *myBalanceLabel() const;
    // The balance switch picture.
    QPushButton *yueSelectBtn() const;
    // The channel rows.
    QWidget *bottomView() const;
    // The check picture of the Alipay row.
    QPushButton *zhifubaoSelectBtn() const;
    // The check picture of the WeChat Pay row.
    QPushButton *weixinSelectBtn() const;
    // The check picture of the UnionPay row.
    QPushButton *yinlianSelectBtn() const;
    // The confirm button.
    QPushButton *confirmPayBtn() const;
    // The notice under the confirm button after a payment whose answer was lost, or while another
    // money request's outcome is open.
    QLabel *outcomeLabel() const;
    // Whether the page waits to learn how a money request whose answer was lost went (its own or
    // another page's); it pays nothing meanwhile.
    bool isOutcomeUnknown() const;

    // Fixes which rows exist and starts observing "pay_success_noti".
    void viewDidLoad() override;
    // Refreshes the user on every appearance, and shows the line of a money request still open.
    void viewDidAppear(bool animated) override;

    // The balance switch (both buttons of the balance row).
    void yueSelectAction();
    // Chooses Alipay (both buttons of its row).
    void zhifubaoSelectAction();
    // Chooses WeChat Pay (both buttons of its row).
    void weixinSelectAction();
    // Chooses UnionPay (both buttons of its row).
    void yinlianSelectAction();
    // Pays: from the balance alone when nothing is left, else through the chosen channel.
    void confirmAction();
    // Redraws the rows, images, texts and layout from the state.
    void refreshView();
    // Sends the background user refresh (when signed in).
    void userInfoNet();
    // Prepares and starts an Alipay payment.
    void payWithAliPay();
    // Prepares and starts a WeChat Pay payment.
    void payWithWX();
    // Prepares and starts a UnionPay payment.
    void payWithUnit();
    // Pays from the balance alone, once the user and the newest orders (or fund records) are read.
    void payWithBlance();
    // A payment of this page succeeded: "支付成功" and the way back.
    void paySuceessNoti();

private:
    // Records `reference` as this page's latest channel payment and hands it over with `hand`
    // (false: the channel cannot take it, "支付失败").
    void handToChannel(const QString &reference, const std::function<bool()> &hand);
    // A channel payment `reference` succeeded: the page's success, when it is this page's latest
    // and its owner's news may be shown; whether it was.
    bool takeChannelSuccess(const QString &reference);
    // What Alipay came back with for the payment `reference`.
    static void alipayAnswered(const QString &reference, const QVariantMap &result);
    enum class Channel { None, Alipay, WeChat, UnionPay };
    // What a correct prepare answer of a channel starts.
    using PrepareAnswered = std::function<void(QVPayNowViewController *, PreparePayNetApi *)>;
    void startPrepare(PreparePayNetApi *api, PrepareAnswered onCorrect);
    [[nodiscard]] bool followSheet(const QString &prepayId);
    void prepareLost();
    void chooseChannel(Channel channel);
    Channel channel() const;
    // Decides the rows, the switch and the channel from the balance and the total, as on opening.
    void applyFirstStep();
    // Re-applies the balance rule to the rows after the switch or a refresh.
    void applyBalanceRule(bool keepChannel);
    void userRefreshed();
    void preparePay(const QString &accountType, PrepareAnswered onCorrect);
    void buildView();
    QWidget *channelRow(QWidget *parent, int y, ImageNames::Picture icon, const QString &title, const QString &name,
                        QPushButton **checkButton, void (QVPayNowViewController::*action)());

    QString m_productId;
    QString m_series;
    QString m_acount;
    QString m_totalFee;
    QString m_name;
    qint64 m_payType = 0;
    QString m_storeId;
    QString m_activityId;
    QString m_activityCount;
    QString m_isFirst;

    bool m_yueSelected = false;
    bool m_zhifubaoSelected = false;
    bool m_weixinSelected = false;
    bool m_yinlianSelected = false;
    bool m_topHidden = false;
    bool m_bottomHidden = false;
    qint64 m_leftPayAmount = 0;
    // A payment of this page succeeded: confirms and later successes are ignored.
    bool m_paid = false;
    // The latest outside payment this page handed to a channel, until its success.
    std::optional<ChannelPayment> m_channelPayment;

    // The payment this page follows: its own balance payment, or a money request open elsewhere.
    MoneyOutcomeFollower *m_follower = nullptr;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
    ScreenRequest<PreparePayNetApi> m_preparePayNetApi;

    QPointer<QLabel> m_productNameLabel;
    QPointer<QLabel> m_totalFeeLabel;
    QPointer<QWidget> m_yueBottonView;
    QPointer<QLabel> m_myBalanceLabel;
    QPointer<QPushButton> m_yueSelectBtn;
    QPointer<QPushButton> m_yueSelectBtn1;
    QPointer<QWidget> m_bottomView;
    QPointer<QPushButton> m_zhifubaoSelectBtn;
    QPointer<QPushButton> m_weixinSelectBtn;
    QPointer<QPushButton> m_yinlianSelectBtn;
    QPointer<QPushButton> m_confirmPayBtn;
    QPointer<QLabel> m_outcomeLabel;
};
