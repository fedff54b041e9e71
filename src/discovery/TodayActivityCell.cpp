/*
 * Draws a table row with a paging strip of store pictures and names, three to a page. setData
 * replaces the pictures and labels, and layoutSubviews places them page by page from the screen
 * width. A repeating Timer calls nextImage, which slides to the page after m_currentPage or jumps
 * back to the first. The strip's scroll callback keeps m_currentPage current. Dragging the strip,
 * the timer notifications and the destructor stop the timer through removeTimer; the end of a drag
 * and the start notification restart it through addTimer.
 */
#include "discovery/TodayActivityCell.h"

#include "core/AppKeys.h"
#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/Timer.h"

#include <QLabel>

TodayActivityCell::TodayActivityCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("todayActivityCell"));
    setBackgroundColor(Qt::transparent);
    QWidget *content = contentView();
    m_titleTag = new ImageView(QStringLiteral("mingdiantuijian"), content);
    m_titleLable = new Label(QStringLiteral("名店推荐"), content);
    m_titleLable->setFont(Theme::systemFont(14));
    m_scrollView = new ScrollView(content);
    m_scrollView->setObjectName(QStringLiteral("recommendStrip"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    connect(m_scrollView, &ScrollView::didScroll, this, [this] {
        // A strip not yet laid out has width 0, so the page is left unchanged rather than divided
        // by zero.
        const qreal width = m_scrollView->width();
        if (width > 0)
            m_currentPage = int((m_scrollView->contentOffset().x() + width / 2) / width);
    });
    connect(m_scrollView, &ScrollView::willBeginDragging, this, &TodayActivityCell::removeTimer);
    // The end-of-drag flag is ignored; the turner restarts after every drag.
    connect(m_scrollView, &ScrollView::didEndDragging, this, [this](bool) { addTimer(); });
    m_nodataImage = new ImageView(QStringLiteral("wushangjia"), content);
    m_nodataImage->setObjectName(QStringLiteral("wushangjia"));
    m_nodataImage->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(), content);
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kAddTimerNotification, [this](const Notification &) { addTimer(); });
    NotificationCenter::defaultCenter().addObserver(this, AppKeys::kRemoveTimerNotification,
                                                    [this](const Notification &) { removeTimer(); });
}

TodayActivityCell::~TodayActivityCell()
{
    // The timer is stopped so it cannot call nextImage on a destroyed cell.
    removeTimer();
}

TodayActivityCell *TodayActivityCell::cellWithTableView(TableView *tableView)
{
    // Any cell already set up for this identifier is reused, so setData must replace everything
    // shown before.
    auto *cell = tableView->dequeueReusableCell<TodayActivityCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

void TodayActivityCell::setData(const QList<StoreInfoModel> &list)
{
    m_myData = list;
    // The old pictures and labels are deleted right away, not later, so layoutSubviews never
    // places stale widgets.
    qDeleteAll(m_imageList);
    qDeleteAll(m_nameList);
    m_imageList.clear();
    m_nameList.clear();
    m_nodataImage->setVisible(list.isEmpty());
    m_scrollView->setVisible(!list.isEmpty());
    QWidget *content = m_scrollView->contentView();
    for (int i = 0; i < list.size(); ++i) {
        const StoreInfoModel &store = list.at(i);
        auto *picture = new ImageView(content);
        picture->setObjectName(QStringLiteral("recommend%1").arg(i));
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        // A store with no image URLs gets an empty URL, so the placeholder image is shown.
        picture->setImageWithUrl(store.imgURLList().isEmpty() ? QString() : store.imgURLList().first(),
                                 QStringLiteral("zhanweitu_200"));
        picture->setUserInteractionEnabled(true);
        // The index is captured by value, and buttonpress1 checks it against m_myData when the tap
        // happens.
        connect(picture, &ImageView::tapped, this, [this, i] { buttonpress1(i); });
        picture->show();
        auto *name = new Label(store.storeName(), content);
        name->setFont(Theme::systemFont(14));
        name->setAlignment(Qt::AlignCenter);
        name->show();
        m_imageList.append(picture);
        m_nameList.append(name);
    }
    layoutSubviews();
}

int TodayActivityCell::pageCount() const
{
    // Rounds up to whole pages: 0 stores give 0 pages, 3 give 1, and 4 give 2.
    return int((m_myData.size() + 2) / 3);
}

void TodayActivityCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void TodayActivityCell::layoutSubviews()
{
    const qreal w = Screen::width();
    // Three columns with 4-point gaps share the screen width. For example, at 375: c = 359/3,
    // about 119.7, and the picture height is about 81.6.
    const qreal c = (w - 16) / 3;
    const qreal pictureHeight = c * 165 / 242;
    // Before the row has a height, the picture height plus 40 stands in for it.
    const qreal rowHeight = height() > 0 ? height() : pictureHeight + 40;
    m_titleTag->setGeometry(4, 4, 12, 12);
    m_titleLable->setGeometry(12 + 8, 0, 100, 20);
    ControlUtil::reset1pxLineView(m_lineView, QRectF(0, rowHeight - 1, width(), 1).toRect());
    if (!m_myData.isEmpty()) {
        const qreal stripHeight = pictureHeight + 20;
        m_scrollView->setGeometry(QRectF(0, 20, w, stripHeight).toRect());
        m_scrollView->setContentSize(QSizeF(w * pageCount(), stripHeight));
        for (int i = 0; i < m_imageList.size(); ++i) {
            // Store i goes on page i/3 and in column i%3. At width 375, store 4 sits at x = 375 +
            // 4 + 123.7, about 502.7.
            const QRectF picture((i / 3) * w + 4 + (i % 3) * (c + 4), 0, c, pictureHeight);
            m_imageList.at(i)->setGeometry(picture.toRect());
            m_nameList.at(i)->setGeometry(QRectF(picture.x(), picture.bottom(), c, 20).toRect());
        }
    }
    // The empty-state image is sized from the screen width and centred in the space below the
    // 20-point title.
    const qreal noDataWidth = w * 522 / 750;
    const qreal noDataHeight = w * 99 / 750;
    m_nodataImage->setGeometry(
        QRectF((w - noDataWidth) / 2, 20 + (rowHeight - 20 - noDataHeight) / 2, noDataWidth, noDataHeight).toRect());
}

void TodayActivityCell::addTimer()
{
    // A turner already running is stopped first, so there is only ever one to stop.
    removeTimer();
    m_timer = Timer::scheduled(kTurnSeconds, true, this, [this] { nextImage(); });
}

void TodayActivityCell::removeTimer()
{
    if (m_timer)
        m_timer->invalidate();
    // Set to null even when the timer was already gone, so isTurning reports false.
    m_timer = nullptr;
}

bool TodayActivityCell::isTurning() const
{
    return m_timer && m_timer->isValid();
}

void TodayActivityCell::nextImage()
{
    const int pages = pageCount();
    // This also covers a strip with no pages: pageCount() - 1 is then -1, so the strip jumps back
    // to offset 0.
    if (m_currentPage >= pages - 1) {
        m_scrollView->setContentOffset(QPointF(0, 0), false);
        return;
    }
    // One page further right, measured in strip widths. m_currentPage itself updates through the
    // didScroll handler.
    m_scrollView->setContentOffset(QPointF((m_currentPage + 1) * m_scrollView->width(), 0), kSlideSeconds);
}

void TodayActivityCell::buttonpress1(int index)
{
    // A stale or out-of-range index emits nothing.
    if (index < 0 || index >= m_myData.size())
        return;
    // A copy: whoever hears it may give the strip new stores.
    const StoreInfoModel store = m_myData.at(index);
    emit storeChosen(store);
}
