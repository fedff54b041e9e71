/*
 * Fills an offer row by storing the activity and the first-row flag, then rebuilding, which calls
 * build to stack views downward: a grey gap, the title, a 1px line, the orange name, and the
 * wrapped description. The gap and title are created on every row but shown only on the first, so
 * the other rows start with the line. Widths follow the screen width, while the description takes
 * whatever height the row has left below the name.
 */
#include "stores/StoreActivityTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr qreal kOfferGap = 6;
constexpr qreal kOfferTitleHeight = 42.5;
constexpr qreal kOfferNameHeight = 35;

} // namespace

StoreActivityTableViewCell::StoreActivityTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : RebuiltCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("storeActivityCell"));
}

StoreActivityTableViewCell *StoreActivityTableViewCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<StoreActivityTableViewCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void StoreActivityTableViewCell::setData(const ActivityModel &activity, bool isFirst)
{
    m_data = activity;
    m_isFirst = isFirst;
    rebuild();
}

void StoreActivityTableViewCell::build(QWidget *holder)
{
    // Horizontal extents use the screen width, not the holder's width; only the description's
    // height depends on the holder.
    const int W = Screen::width();
    const int rowHeight = holder->height();
    QWidget *gap = ControlUtil::lineWithFrame(QRect(0, 0, W, int(kOfferGap)), holder);
    m_titleLabel = ControlUtil::lableView(QStringLiteral("优惠活动"), Qt::transparent, Theme::textDark(), Theme::systemFont(17),
                                          QRectF(10, kOfferGap, 200, kOfferTitleHeight).toRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, holder);
    m_titleLabel->setObjectName(QStringLiteral("activityTitleLabel"));
    // Both are always built, so titleLabel() is non-null after any fill even when hidden.
    gap->setVisible(m_isFirst);
    m_titleLabel->setVisible(m_isFirst);

    // On the first offer the line sits under gap and title at 6 + 42.5 = 48.5; on the others it
    // sits at 0.
    const qreal lineTop = m_isFirst ? kOfferGap + kOfferTitleHeight : 0;
    (void)ControlUtil::lineView1pxWithFrame(QRectF(5, lineTop, W - 5, 1).toRect(), holder);
    const qreal nameTop = lineTop + 1;
    m_nameLabel = ControlUtil::lableView(m_data.name(), Qt::transparent, Theme::highlight(), Theme::systemFont(15),
                                         QRectF(15, nameTop, W - 15, kOfferNameHeight).toRect(), Qt::AlignLeft | Qt::AlignVCenter,
                                         holder);
    m_nameLabel->setObjectName(QStringLiteral("activityNameLabel"));
    // First offer: 48.5 + 1 + 35 = 84.5; other offers: 0 + 1 + 35 = 36.
    const qreal contentTop = nameTop + kOfferNameHeight;
    // The description fills the rest of the row, clamped at 0: a first row 120 tall gives 120 −
    // 84.5 = 35.5, a row shorter than 84.5 gives an empty frame.
    m_contentLabel = ControlUtil::lableView(m_data.content(), Qt::transparent, Theme::textDark(), Theme::systemFont(14),
                                            QRectF(15, contentTop, W - 30, std::max(0.0, rowHeight - contentTop)).toRect(),
                                            Qt::AlignLeft | Qt::AlignTop, holder);
    m_contentLabel->setObjectName(QStringLiteral("activityContentLabel"));
    m_contentLabel->setWordWrap(true);
}
