#pragma once

#include "core/BaseView.h"
#include "model/OrderInfoModel.h"

#include <QString>

class QLabel;
class ScrollView;

// How a bill paid at a store splits: the amount spent, the part the balance covers and what is
// still to pay (each "%.2f元" of whole fen), a hint to confirm with the merchant, and the order
// number as a QR code and in groups of four. Nothing creates it.
class PayCashView : public BaseView
{
    Q_OBJECT
public:
    // Height of the grey gaps at the top and below the amounts.
    static constexpr double kLineHeight = 6;
    // Height of a row, of the hint and of the number line.
    static constexpr double kCellHeight = 44;
    // Left margin of a row's title and right margin of its value.
    static constexpr double kLeftMargin1 = 20;
    // Left margin of the indented titles.
    static constexpr double kLeftMargin2 = 40;

    // Builds the whole view for `frame` and `order` (its price, balance part and rest in fen, and its id).
    PayCashView(const QRect &frame, const OrderInfoModel &order, QWidget *parent = nullptr);

    // One amount row at `frame`: tag 0 "消费金额", 1 "余额抵现", 2 "还需支付"; another tag gives a title-less row.
    QWidget *cellWithTitle(const QString &title, const QRect &frame, int tag);
    // "%.2f元" of a whole-fen text (0.00 when it is missing or not a number).
    [[nodiscard]] static QString yuanText(const QString &fen);

    // The order shown.
    const OrderInfoModel &orderInfo() const { return m_orderInfo; }
    // The scrolling content.
    ScrollView *scrollView() const { return m_scrollView; }
    // The amount spent.
    QLabel *xiaoFeiJinELabel() const { return m_xiaoFeiJinELabel; }
    // The part the balance covers.
    QLabel *yuEDiXianLabel() const { return m_yuEDiXianLabel; }
    // What is still to pay.
    QLabel *haiXuZhiFuLabel() const { return m_haiXuZhiFuLabel; }
    // The order number's QR code.
    QLabel *qrImgView() const { return m_qrImgView; }
    // The order number in groups of four.
    QLabel *numberLabel() const { return m_numberLabel; }

private:
    OrderInfoModel m_orderInfo;
    ScrollView *m_scrollView = nullptr;
    QLabel *m_xiaoFeiJinELabel = nullptr;
    QLabel *m_yuEDiXianLabel = nullptr;
    QLabel *m_haiXuZhiFuLabel = nullptr;
    QLabel *m_qrImgView = nullptr;
    QLabel *m_numberLabel = nullptr;
};
