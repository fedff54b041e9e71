/*
 * Builds and fills one money-record row. The constructor makes an icon, a title, a note, a time
 * and a right-aligned price label plus a bottom line. setData fills them from a TopUpRecordModel,
 * and layoutSubviews places them by the cell height and screen width. setData lays out again
 * because the rebate flag moves the labels and hides the note.
 */
#include "orders/MoneyDetailTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

namespace {

// Makes an empty, transparent label with no frame; layoutSubviews gives it one later.
QLabel *plainLabel(const QColor &color, qreal points, Qt::Alignment alignment, const char *name, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, color, Theme::systemFont(points), QRect(), alignment, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

MoneyDetailTableViewCell::MoneyDetailTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("moneyDetailCell"));
    // Taps leave no selection highlight on the row.
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_headImg = new QLabel(content);
    m_headImg->setObjectName(QStringLiteral("headImg"));
    m_headImg->setScaledContents(true);
    m_titleLable = plainLabel(Theme::textDark(), 15, Qt::AlignLeft | Qt::AlignVCenter, "titleLable", content);
    m_commentLabel = plainLabel(Theme::textGrey(), 14, Qt::AlignLeft | Qt::AlignVCenter, "commentLabel", content);
    m_timeLable = plainLabel(Theme::textGrey(), 12, Qt::AlignLeft | Qt::AlignVCenter, "timeLable", content);
    m_priceLable = plainLabel(Theme::textDark(), 15, Qt::AlignRight | Qt::AlignVCenter, "priceLable", content);
    m_bottomLine = ControlUtil::lineView1pxWithFrame(QRect(), content);
    m_bottomLine->setObjectName(QStringLiteral("bottomLine"));
    // Sizing and laying out at once places a fresh cell even before setData runs.
    resize(Screen::width(), cellHeight);
    layoutSubviews();
}

MoneyDetailTableViewCell *MoneyDetailTableViewCell::cellWithTableView(TableView *tableView)
{
    // Takes a reusable cell from the table under kIdentifier.
    return tableView->dequeueReusableCell<MoneyDetailTableViewCell>(kIdentifier);
}

void MoneyDetailTableViewCell::setData(const TopUpRecordModel &record, bool isDetail)
{
    m_isDetail = isDetail;
    // Type "0" is a fund record: a positive price gets the FundIn icon, and zero or below gets
    // FundOut, so "-500" shows FundOut.
    if (record.type() == QLatin1String("0")) {
        m_iconName = ImageNames::name(StringUtil::doubleValue(record.price()) > 0 ? ImageNames::FundIn : ImageNames::FundOut);
        m_titleLable->setText(record.status());
        m_commentLabel->setText(record.comment());
    } else {
        m_iconName = ImageNames::name(ImageNames::RebateRecord);
        m_titleLable->setText(QStringLiteral("%1的返利").arg(record.nickName()));
        // A reused row keeps no note of the fund record it showed before.
        m_commentLabel->clear();
    }
    m_headImg->setPixmap(Images::named(m_iconName));
    // The price is read as whole fen and shown in yuan to two places: "1250" becomes "12.50元".
    m_priceLable->setText(QString::asprintf("%.2f", double(StringUtil::integerValue(record.price())) / 100.0) + QStringLiteral("元"));
    m_timeLable->setText(record.time());
    layoutSubviews();
}

void MoneyDetailTableViewCell::layoutSubviews()
{
    const int W = Screen::width();
    // a is the margin that centres the 50-point icon vertically: for a 65-high cell it is 7.5, so
    // text starts at x = 65.
    const double a = (cellHeight - 50) / 2.0;
    const int x = int(2 * a + 50);
    // The text width leaves room for the icon, three margins and the price column: W - 50 - 22.5 -
    // infoLabelWidth on a 65-high cell.
    const int textWidth = int(W - 50 - 3 * a - infoLabelWidth);
    m_headImg->setGeometry(int(a), int(a), 50, 50);
    // Rebate rows have no note, so the title sits lower at 12; fund rows raise it to 2 (7.5 ± 5,
    // truncated).
    m_titleLable->setGeometry(x, int(m_isDetail ? a + 5 : a - 5), textWidth, 25);
    m_commentLabel->setGeometry(x, int(a + 14), textWidth, 25);
    m_commentLabel->setVisible(!m_isDetail);
    // The time sits at 35 on rebate rows and at 38 on fund rows, below the note.
    m_timeLable->setGeometry(x, m_isDetail ? cellHeight - 30 : cellHeight - 27, textWidth, 25);
    // The price column ends a points short of the right edge, mirroring the icon's left margin.
    m_priceLable->setGeometry(int(W - a - infoLabelWidth), int(a), infoLabelWidth, 50);
    // The bottom line runs from leftMargin to the right edge, along the cell's last pixel row.
    ControlUtil::reset1pxLineView(m_bottomLine, QRect(leftMargin, cellHeight - 1, W - leftMargin, 1));
}
