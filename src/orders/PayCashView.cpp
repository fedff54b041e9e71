/*
 * Lays out the pay-at-store page for one order inside a scroll view. From top to bottom it has a
 * gap, three white amount rows (spent, balance used, still to pay), a hint line, and a white box.
 * The box holds a QR code of the order id, with the id below in groups of four. The amounts come
 * from the order copied at construction, as fen strings turned into yuan text. A running y offset
 * places each piece under the last, and the scroll content is made at least as tall as the view.
 */
#include "orders/PayCashView.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "orders/OrderCode.h"
#include "platform/QrImage.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

PayCashView::PayCashView(const QRect &frame, const OrderInfoModel &order, QWidget *parent)
    : BaseView(frame, parent)
    , m_orderInfo(order)
{
    setObjectName(QStringLiteral("payCashView"));
    const int W = Screen::width();
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("_scrollView"));
    m_scrollView->setGeometry(0, 0, frame.width(), frame.height());
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setAlwaysBounceVertical(true);
    // The rows and the code's box stand out white on the view's grey.
    m_scrollView->viewport()->setAutoFillBackground(false);
    QWidget *content = m_scrollView->contentView();

    // y runs as a double and is cast to int at each use.
    double y = 0;
    ControlUtil::lineWithFrame(QRect(0, int(y), W, int(kLineHeight)), content)->setObjectName(QStringLiteral("topGap"));
    y += kLineHeight;
    const QString titles[] = {QStringLiteral("消费金额"), QStringLiteral("余额抵现"), QStringLiteral("还需支付")};
    for (int tag = 0; tag < 3; ++tag) {
        QWidget *row = cellWithTitle(titles[tag], QRect(0, int(y), W, int(kCellHeight)), tag);
        // Rows are made with this view as parent. Moving a row into the scroll content hides it in
        // Qt, so show() is needed.
        row->setParent(content);
        row->show();
        y += kCellHeight;
        // The first two rows get an indented 1px line under them. After the last row comes a
        // full-width line, and y advances by kLineHeight to leave a gap.
        if (tag < 2) {
            ControlUtil::lineView1pxWithFrame(QRect(int(kLeftMargin1), int(y), W - int(kLeftMargin1), 1), content)->setObjectName(QStringLiteral("amountLine"));
            y += 1;
        } else {
            ControlUtil::lineView1pxWithFrame(QRect(0, int(y), W, 1), content)->setObjectName(QStringLiteral("amountLine"));
            y += kLineHeight;
        }
    }

    QLabel *hint = ControlUtil::lableView(QStringLiteral("为了确保您成功消费，请尽快和商家确认"), Qt::transparent, Theme::textDark(),
                                          Theme::systemFont(15), QRect(0, int(y), W, int(kCellHeight)), Qt::AlignCenter, content);
    hint->setObjectName(QStringLiteral("hintLabel"));
    y += kCellHeight;

    // The box is 360/750 of the width. For 375 that is 180 square, plus kCellHeight below for the
    // number, with a 160-square code inset 10.
    const int C = W * 360 / 750;
    auto *box = new QWidget(content);
    box->setObjectName(QStringLiteral("qrBox"));
    box->setGeometry((W - C) / 2, int(y), C, C + int(kCellHeight));
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    m_qrImgView = new QLabel(box);
    m_qrImgView->setObjectName(QStringLiteral("QRImgView"));
    m_qrImgView->setScaledContents(true);
    m_qrImgView->setGeometry(10, 10, C - 20, C - 20);
    // The code is drawn at 360 and scaled into the label. A null image leaves the label blank.
    const QImage qr = QrImage::imageForText(order.orderId(), 360, Qt::black);
    if (!qr.isNull())
        m_qrImgView->setPixmap(QPixmap::fromImage(qr));
    m_numberLabel = ControlUtil::lableView(OrderCode::spacedInFours(order.orderId()), Qt::transparent, Theme::textDark(),
                                           Theme::systemFont(17), QRect(0, C, C, int(kCellHeight)), Qt::AlignCenter, box);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));

    // geometry().bottom() is the last pixel row, so adding 1 gives the box's true bottom. Taking
    // the larger of that and the frame height keeps the content at least as tall as the view.
    const int bottom = std::max(box->geometry().bottom() + 1, frame.height());
    m_scrollView->setContentSize(QSizeF(W, bottom));
}

QString PayCashView::yuanText(const QString &fen)
{
    // A fen string becomes yuan with two decimals, so "12345" gives "123.45元". Text that is not a
    // number reads as 0 and gives "0.00元".
    return QString::asprintf("%.2f元", fen.toLongLong() / 100.0);
}

QWidget *PayCashView::cellWithTitle(const QString &title, const QRect &frame, int tag)
{
    const int W = Screen::width();
    auto *row = new QWidget(this);
    row->setGeometry(frame);
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::white);
    row->setPalette(palette);
    // Tags 1 and 2 are indented further and use a smaller font than tag 0.
    const bool indented = tag == 1 || tag == 2;
    const int titleX = int(indented ? kLeftMargin2 : kLeftMargin1);
    QLabel *titleLabel = ControlUtil::lableView(title, Qt::transparent, Theme::textDark(), Theme::systemFont(indented ? 15 : 17),
                                                QRect(titleX, 0, W / 2 - titleX, int(kCellHeight)), Qt::AlignLeft | Qt::AlignVCenter, row);
    titleLabel->setObjectName(QStringLiteral("cashTitle%1").arg(tag));
    // A tag outside 0 to 2 gets a title only, with no amount.
    if (tag < 0 || tag > 2)
        return row;
    // Tag 0 shows price, tag 1 blance and tag 2 money.
    const QString fen = tag == 0 ? m_orderInfo.price() : tag == 1 ? m_orderInfo.blance() : m_orderInfo.money();
    // Only the still-to-pay amount is orange.
    QLabel *value = ControlUtil::lableView(yuanText(fen), Qt::transparent, tag == 2 ? Theme::barOrange() : Theme::textDark(),
                                           Theme::systemFont(tag == 0 ? 17 : 15),
                                           QRect(W / 2, 0, W / 2 - int(kLeftMargin1), int(kCellHeight)),
                                           Qt::AlignRight | Qt::AlignVCenter, row);
    (tag == 0 ? m_xiaoFeiJinELabel : tag == 1 ? m_yuEDiXianLabel : m_haiXuZhiFuLabel) = value;
    // The label is kept in the member for its tag and named after it.
    value->setObjectName(QStringList{"xiaoFeiJinELabel", "yuEDiXianLabel", "haiXuZhiFuLabel"}.at(tag));
    return row;
}
