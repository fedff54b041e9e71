/*
 * Builds one drop-down row: a text label, a tick image hidden until the row is chosen, and a 1 px
 * line at the foot. setData sets the text, its colour, the tick and the background from the chosen
 * flag, and then lays the row out; every resize lays it out again, so a reused row always fits its
 * current size.
 */
#include "discovery/AreaScreenCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/TableView.h"

#include <QLabel>

namespace {

// The tick is a square this many points on a side, centred vertically in the row.
constexpr int kTickSide = 15;

} // namespace

AreaScreenCell::AreaScreenCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("areaScreenCell"));
    QWidget *content = contentView();
    m_titleLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(13), QRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, content);
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_rightImage = ControlUtil::imageView(ImageNames::name(ImageNames::FilterTick), QRect(), content);
    m_rightImage->setObjectName(QStringLiteral("rightImage"));
    m_rightImage->hide();
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
}

AreaScreenCell *AreaScreenCell::cellWithTableView(TableView *tableView)
{
    // A reused row keeps its last title and tick until setData runs.
    auto *cell = tableView->dequeueReusableCell<AreaScreenCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void AreaScreenCell::setData(const QString &title, bool chosen)
{
    m_titleLable->setText(title);
    QPalette pal = m_titleLable->palette();
    pal.setColor(QPalette::WindowText, chosen ? Theme::highlight() : Theme::textDark());
    m_titleLable->setPalette(pal);
    m_rightImage->setVisible(chosen);
    setBackgroundColor(chosen ? Theme::chosenBackground() : QColor(Qt::white));
    layoutSubviews();
}

void AreaScreenCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void AreaScreenCell::layoutSubviews()
{
    const int w = width();
    const int h = height();
    // The text keeps 35 points clear at each side. On a row 320 wide, the text spans x 35 to 285
    // and the tick spans x 285 to 300.
    m_titleLable->setGeometry(35, 0, w - 70, h);
    m_rightImage->setGeometry(w - 35, (h - kTickSide) / 2, kTickSide, kTickSide);
    // The line sits on the row's last pixel row, y = h - 1.
    ControlUtil::reset1pxLineView(m_lineView, QRect(0, h - 1, w, 1));
}
