/*
 * Builds the row's labels in build, sized from the height of the holder it is given. setData
 * stores the store model and then calls rebuild, so the price and the number sold are read from
 * the model stored last. The label getters return the labels made by the latest build.
 */
#include "stores/EvenPriceTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

// Height of the grey line at the top of the row; every label starts below it.
constexpr qreal kPriceRowGap = 6;
constexpr qreal kPriceTextWidth = 200;
constexpr qreal kPriceSoldWidth = 100;

} // namespace

EvenPriceTableViewCell::EvenPriceTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : RebuiltCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("evenPriceCell"));
}

EvenPriceTableViewCell *EvenPriceTableViewCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<EvenPriceTableViewCell>(kIdentifier);
    // Set on each dequeue, so a reused row never shows a selection highlight.
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void EvenPriceTableViewCell::setData(const StoreInfoModel &store)
{
    // Stored before rebuild because build reads price() and num() from m_data.
    m_data = store;
    rebuild();
}

void EvenPriceTableViewCell::build(QWidget *holder)
{
    const qreal W = Screen::width();
    // Clamped at zero so a holder shorter than the gap gives empty labels rather than negative
    // heights. A holder 50 high gives 44: the title is about 26 high from y 6, and the price about
    // 18 high below it, after toRect rounds.
    const qreal below = std::max(0.0, holder->height() - kPriceRowGap);
    (void)ControlUtil::lineWithFrame(QRectF(0, 0, W, kPriceRowGap).toRect(), holder);
    // The title takes three fifths of what lies under the gap, the price the other two.
    m_titleLabel = ControlUtil::lableView(QStringLiteral("人均消费"), Qt::transparent, Theme::textDark(), Theme::systemFont(17),
                                          QRectF(leftMargin, kPriceRowGap, kPriceTextWidth, below * 3 / 5).toRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, holder);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_priceLabel = ControlUtil::lableView(
        QStringLiteral("￥%1/人").arg(m_data.price()), Qt::transparent, Theme::textDark(), Theme::systemFont(14),
        QRectF(leftMargin, kPriceRowGap + below * 3 / 5, kPriceTextWidth, below * 2 / 5).toRect(),
        Qt::AlignLeft | Qt::AlignVCenter, holder);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    // Right-aligned in the last 100 points of the row and as tall as everything under the gap: a
    // 375-point screen puts it from x 275 to 375.
    m_soldLabel = ControlUtil::lableView(
        QStringLiteral("已售%1份").arg(m_data.num()), Qt::transparent, Theme::highlight(), Theme::systemFont(17),
        QRectF(W - kPriceSoldWidth, kPriceRowGap, kPriceSoldWidth, below).toRect(), Qt::AlignRight | Qt::AlignVCenter, holder);
    m_soldLabel->setObjectName(QStringLiteral("soldLabel"));
}
