/*
 * A table row for one search category: a coloured tag and a title over a paged scroll view of tile
 * buttons, with a large picture tile first. setData rebuilds the buttons from the category's item
 * list, and layoutSubviews places them on a grid scaled to the screen width. The first category
 * gets one page of three rows; other categories get two rows and open a second page when they have
 * more than four items. The current page is kept in the model's scrollIndex, so a reused cell
 * reopens on the page last shown. A tap on an item emits itemChosen with its typeId, and the
 * picture tile emits nothing.
 */
#include "discovery/CategoryCell.h"

#include "discovery/MainPageControl.h"

#include "core/Theme.h"
#include "model/SearchTypeModel.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// An item button: its category's colour with the item's name, or the big picture.
class TileButton : public QAbstractButton
{
public:
    TileButton(const QColor &colour, const QString &title, QWidget *parent)
        : QAbstractButton(parent)
        , m_colour(colour)
    {
        setText(title);
        setFont(Theme::systemFont(13));
        setFocusPolicy(Qt::NoFocus);
    }
    TileButton(const QPixmap &picture, QWidget *parent)
        : QAbstractButton(parent)
        , m_picture(picture)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect(), m_picture);
        } else {
            // A pressed text tile draws its fill darker; a picture tile has no pressed look.
            painter.fillRect(rect(), isDown() ? m_colour.darker(115) : m_colour);
            painter.setPen(Qt::white);
            painter.setFont(font());
            painter.drawText(rect(), Qt::AlignCenter, text());
        }
    }

private:
    QColor m_colour;
    QPixmap m_picture;
};

} // namespace

CategoryCell::CategoryCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("categoryCell"));
    QWidget *content = contentView();
    m_titleTag = new QWidget(content);
    m_titleTag->setAttribute(Qt::WA_StyledBackground);
    m_titleLable = new Label(content);
    m_titleLable->setObjectName(QStringLiteral("categoryTitle"));
    m_titleLable->setFont(Theme::systemFont(14));
    m_scrollView = new ScrollView(content);
    m_scrollView->setObjectName(QStringLiteral("categoryPager"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    connect(m_scrollView, &ScrollView::didScroll, this, &CategoryCell::scrollViewDidScroll);
    m_pageControl = new MainPageControl(content);
}

CategoryCell *CategoryCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<CategoryCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void CategoryCell::setData(SearchTypeModel *info, bool isFirst)
{
    m_info = info;
    m_isFirst = isFirst;
    // Every old button, the picture tile included, is deleted first, since a reused cell may still
    // hold another category's tiles.
    qDeleteAll(m_btnList);
    m_btnList.clear();
    if (!info) {
        m_pageControl->hide();
        layoutSubviews();
        return;
    }
    // The category's own colour comes with its record, so it is set here rather than from the palette.
    Theme::styleFill(m_titleTag, info->nameColor());
    Theme::styleText(m_titleLable, info->nameColor());
    m_titleLable->setText(info->name());

    // Paging goes with five or more items, matching the second page that layoutSubviews opens for
    // more than four. The page control always shows two pages.
    const bool paged = !isFirst && info->list().size() >= 5;
    m_pageControl->setVisible(paged);
    if (paged)
        m_pageControl->setCount(2, int(info->scrollIndex()), info->pageCtrlUnselectImageName(),
                                info->pageCtrlSelectedImageName());

    QWidget *content = m_scrollView->contentView();
    for (int i = 0; i < info->list().size(); ++i) {
        auto *button = new TileButton(info->nameColor(), info->list().at(i).name(), content);
        button->setObjectName(QStringLiteral("categoryItem%1").arg(i));
        // Button i sends i + 1, leaving 0 for the picture tile; btnAction maps the tag back to
        // list index i.
        connect(button, &QAbstractButton::clicked, this, [this, i] { btnAction(i + 1); });
        button->show();
        m_btnList.append(button);
    }
    auto *big = new TileButton(Images::named(info->bigImageName()), content);
    big->setObjectName(QStringLiteral("categoryPicture"));
    connect(big, &QAbstractButton::clicked, this, [this] { btnAction(0); });
    big->show();
    // Prepending puts the picture at index 0, so layout position n matches tag n.
    m_btnList.prepend(big);
    layoutSubviews();
}

void CategoryCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void CategoryCell::layoutSubviews()
{
    const qreal w = Screen::width();
    const qreal c = (w - 16) / 3;
    // Tiles keep a 242:80 ratio. Three tiles of width c plus four 4-point gaps fill the width.
    // With w = 375, c ≈ 119.7 and h ≈ 39.6.
    const qreal h = c * 80 / 242;
    m_titleTag->setGeometry(7, 3, 5, 14);
    m_titleLable->setGeometry(18, 0, 100, 20);
    const int items = m_info ? int(m_info->list().size()) : 0;
    // This flag makes scrollViewDidScroll ignore any scroll caused by the geometry and offset set
    // below, so a relayout never writes a page into the model.
    m_placing = true;
    if (m_isFirst) {
        m_scrollView->setGeometry(QRectF(0, 20, w, 3 * h + 8).toRect());
        m_scrollView->setContentSize(QSizeF(w, 3 * h + 8));
    } else {
        const qreal height = 2 * h + 4;
        m_scrollView->setGeometry(QRectF(0, 20, w, height).toRect());
        m_scrollView->setContentSize(QSizeF(items > 4 ? 2 * w : w, height));
    }
    for (int n = 0; n < m_btnList.size(); ++n) {
        QRectF frame;
        if (n == 0) {
            // The picture spans the left column and two tile rows plus their gap.
            frame = QRectF(4, 0, c, 2 * h + 4);
        } else if (n <= 4) {
            // Items 1 to 4 fill a 2×2 grid to the right of the picture. For n = 3, the tile goes
            // to column 1 and row 1: x = c + 8, y = h + 4.
            frame = QRectF((((n - 1) % 2) + 1) * (c + 4) + 4, ((n - 1) / 2) * (h + 4), c, h);
        } else if (m_isFirst) {
            // In the first category, items from 5 on sit three across in a third row at y = 2(h +
            // 4), inside the 3h + 8 height.
            frame = QRectF(((n - 5) % 3) * (c + 4) + 4, 2 * (h + 4), c, h);
        } else {
            // Other categories put items from 5 on on the second page, shifted by w and three per
            // row; n = 8 starts row 1 at y = h + 4.
            frame = QRectF(w + 4 + ((n - 5) % 3) * (c + 4), ((n - 5) / 3) * (h + 4), c, h);
        }
        m_btnList.at(n)->setGeometry(frame.toRect());
    }
    const qint64 page = m_info ? m_info->scrollIndex() : 0;
    // Restores the page stored in the model; page 1 is offset by one scroll-view width.
    m_scrollView->setContentOffset(QPointF(m_scrollView->width() * qreal(page), 0), false);
    m_placing = false;
}

void CategoryCell::scrollViewDidScroll()
{
    if (m_placing || !m_info)
        return;
    const qreal width = m_scrollView->width();
    if (width <= 0)
        return;
    // This rounds to the nearest page. An offset of 0.4w gives floor(-0.1) + 1 = 0, and an offset
    // of 0.6w gives floor(0.1) + 1 = 1.
    const int page = int(std::floor((m_scrollView->contentOffset().x() - width / 2) / width)) + 1;
    m_pageControl->setSelectedIndex(page);
    // Writing the page back to the model lets it survive cell reuse and relayout.
    m_info->setScrollIndex(page);
}

void CategoryCell::btnAction(int tag)
{
    // Tag 0 is the picture tile, which emits nothing; a tag past the current list is ignored.
    if (tag == 0 || !m_info || tag - 1 >= m_info->list().size())
        return;
    emit itemChosen(m_info->list().at(tag - 1).typeId());
}
