#pragma once

#include "core/BaseViewController.h"
#include "model/ActivityModel.h"

#include <QPointer>
#include <QString>

class ImageView;
class QLabel;
class QPushButton;
class QVPayNowViewController;
class UserInfoRefresher;

// The submit-order page of a deal: how many units to buy and the total with the first-order
// price applied (the first unit at the deal's first-order price while the user still has that
// right), computed exactly in decimal; submitting opens the pay page with the order. The deal
// page sets the deal and its first-order flag before pushing it.
class QVSubmitOderViewController : public BaseViewController
{
    Q_OBJECT
public:
    // An empty page titled "提交订单".
    explicit QVSubmitOderViewController(QObject *parent = nullptr);
    ~QVSubmitOderViewController() override;

    // The deal bought.
    const ActivityModel &activityInfo() const { return m_activityInfo; }
    // Sets the deal bought (before the page is shown).
    void setActivityInfo(const ActivityModel &activityInfo);
    // The first-order flag of the deal page ("0": the first unit at the first-order price).
    QString isFirst() const { return m_isFirst; }
    // Sets the first-order flag (before the page is shown).
    void setIsFirst(const QString &isFirst);

    // The quantity shown, as text ("1" at the start).
    QString quantityText() const;
    // The total for the quantity shown, in yuan with two decimals; nothing when a price it needs is not a number.
    [[nodiscard]] std::optional<QString> total() const;
    // The total of `quantity` units: the first at `firstPrice` when `isFirst` is "0", every other at
    // `nowPrice`; exact decimals, two decimals out; nothing when a price used is not a number.
    [[nodiscard]] static std::optional<QString> totalFor(qint64 quantity, const QString &nowPrice, const QString &firstPrice,
                                                         const QString &isFirst);

    // The deal's picture.
    ImageView *headerImageView() const;
    // The deal's name.
    QLabel *productNameLabel() const;
    // The unit price, "%@元".
    QLabel *singlePriceLabel() const;
    // The quantity.
    QLabel *numLabel() const;
    // The minus button.
    QPushButton *reduceBtn() const;
    // The plus button.
    QPushButton *plusBtn() const;
    // The total.
    QLabel *totalFeeLabel() const;
    // The submit button.
    QPushButton *submitBtn() const;

    // Builds the page from the deal.
    void viewDidLoad() override;

    // One unit less, never below 1.
    void reduceAction();
    // One unit more, without a limit.
    void plusAction();
    // Refreshes the user, checks the sign-in and opens the pay page with the order.
    void submitAction();
    // Sends the background user refresh (when signed in).
    void userInfoNet();

private:
    void showTotal();
    qint64 quantity() const;

    ActivityModel m_activityInfo;
    QString m_isFirst;
    UserInfoRefresher *m_userInfoRefresher = nullptr;
    // The pay page opened last, while it lives: a second tap opens no second one.
    QPointer<QVPayNowViewController> m_payPage;

    QPointer<ImageView> m_headerImageView;
    QPointer<QLabel> m_productNameLabel;
    QPointer<QLabel> m_singlePriceLabel;
    QPointer<QLabel> m_numLabel;
    QPointer<QPushButton> m_reduceBtn;
    QPointer<QPushButton> m_plusBtn;
    QPointer<QLabel> m_totalFeeLabel;
    QPointer<QPushButton> m_submitBtn;
};
