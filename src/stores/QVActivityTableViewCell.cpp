#include "stores/QVActivityTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kPicture = 80;
constexpr int kMargin = 10;
constexpr int kTextLeft = kMargin + kPicture + kMargin;
constexpr int kDistanceWidth = 70;

QLabel *part(const QString &objectName, const QColor &color, qreal points, Qt::Alignment alignment, QWidget *parent)
{
    QLabel *label = ControlUtil::lableView(QString(), Qt::transparent, color, Theme::systemFont(points), QRect(),
                                           alignment | Qt::AlignVCenter, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

QVActivityTableViewCell::QVActivityTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("qvActivityCell"));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_headerImgView = new ImageView(content);
    m_headerImgView->setObjectName(QStringLiteral("headerImgView"));
    m_headerImgView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_nameLabel = part(QStringLiteral("nameLabel"), Theme::textDark(), 15, Qt::AlignLeft, content);
    m_distanceLabel = part(QStringLiteral("distanceLabel"), Theme::textGrey(), 12, Qt::AlignRight, content);
    m_wordLabel = part(QStringLiteral("wordLabel"), Theme::textGrey(), 13, Qt::AlignLeft, content);
    m_nowPriceLabel = part(QStringLiteral("nowPriceLabel"), Theme::highlight(), 16, Qt::AlignLeft, content);
    m_oldPriceLabel = part(QStringLiteral("oldPriceLabel"), Theme::strike(), 12, Qt::AlignLeft, content);
    m_hasSoldLabel = part(QStringLiteral("hasSoldLabel"), Theme::textGrey(), 12, Qt::AlignRight, content);
    resize(Screen::width(), kRowHeight);
}

QVActivityTableViewCell *QVActivityTableViewCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<QVActivityTableViewCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void QVActivityTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int textWidth = std::max(0, w - kTextLeft - kMargin);
    m_headerImgView->setGeometry(kMargin, kMargin, kPicture, kPicture);
    m_nameLabel->setGeometry(kTextLeft, kMargin, std::max(0, textWidth - kDistanceWidth), 22);
    m_distanceLabel->setGeometry(w - kMargin - kDistanceWidth, kMargin, kDistanceWidth, 22);
    m_wordLabel->setGeometry(kTextLeft, kMargin + 27, textWidth, 20);
    m_nowPriceLabel->setGeometry(kTextLeft, kMargin + 58, 70, 22);
    m_oldPriceLabel->setGeometry(kTextLeft + 74, kMargin + 60, 80, 20);
    m_hasSoldLabel->setGeometry(w - kMargin - 100, kMargin + 60, 100, 20);
}
