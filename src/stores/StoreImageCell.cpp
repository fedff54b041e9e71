/*
 * Shows a store's cover with a picture count. The constructor creates all four views once, setData
 * only swaps the cover URL and count text, and resizeEvent calls layoutSubviews to place them
 * against the content view. The cover fills the row, and a 48-point square sits 10 points in from
 * the bottom-right corner, holding the icon and the count.
 */
#include "stores/StoreImageCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

namespace {

constexpr int kCountSquare = 48;
constexpr int kCountSquareInset = 10;
constexpr int kCountIconSide = 12;

} // namespace

StoreImageCell::StoreImageCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("storeImageCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_coverView = new ImageView(content);
    m_coverView->setObjectName(QStringLiteral("coverView"));
    m_coverView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_countBackground = new ImageView(ImageNames::name(ImageNames::PictureCountBackground), content);
    m_countBackground->setObjectName(QStringLiteral("countBackground"));
    m_countIcon = new ImageView(ImageNames::name(ImageNames::PictureCountIcon), content);
    m_countIcon->setObjectName(QStringLiteral("countIcon"));
    // The count starts empty and unplaced; layoutSubviews gives it its frame.
    m_countLabel = ControlUtil::lableView(QString(), Qt::transparent, Qt::white, Theme::systemFont(13), QRect(), Qt::AlignCenter,
                                          content);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    // The row starts screen-wide and 96 tall, twice the count square, until its table gives it a
    // size.
    resize(Screen::width(), 2 * kCountSquare);
}

StoreImageCell *StoreImageCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<StoreImageCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void StoreImageCell::setData(const StoreInfoModel &store)
{
    // A store always has one picture text, empty when it sent none: the placeholder stays then.
    const QStringList &pictures = store.imgURLList();
    // An empty list passes an empty URL, so the wide placeholder stays on screen.
    m_coverView->setImageWithUrl(pictures.isEmpty() ? QString() : pictures.first(),
                                 ImageNames::name(ImageNames::WidePlaceholder));
    // The number shown is the list's size, with every entry counted.
    m_countLabel->setText(QStringLiteral("%1张").arg(pictures.size()));
}

void StoreImageCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    // Layout runs on each resize, so the cover and square follow the row's size rather than the
    // screen's.
    layoutSubviews();
}

void StoreImageCell::layoutSubviews()
{
    const QRect bounds = contentView()->rect();
    m_coverView->setGeometry(bounds);
    // For a 375 × 232 content view, the square lands at (317, 174), so its right and bottom edges
    // stay 10 points inside the row.
    const QRect square(bounds.width() - kCountSquare - kCountSquareInset, bounds.height() - kCountSquare - kCountSquareInset,
                       kCountSquare, kCountSquare);
    m_countBackground->setGeometry(square);
    // The icon sits 18 points right of and 10 points below the square's corner, at (335, 184) in
    // that example. Its bottom() is 195, so the count's frame starts at 191 and runs 31 points
    // down to the square's bottom edge at 222.
    const QRect icon(square.x() + 18, square.y() + 10, kCountIconSide, kCountIconSide);
    m_countIcon->setGeometry(icon);
    // The count starts 5 points above the icon's bottom, as wide as the square.
    m_countLabel->setGeometry(square.x(), icon.bottom() + 1 - 5, kCountSquare, 31);
}
