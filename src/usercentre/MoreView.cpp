/*
 * Builds a scrolling list of six tagged rows grouped by separator bands, and routes each row's tap
 * by its tag through btnAction to a signal or to the cache clearing. btnWithTitle decorates each
 * row according to its tag and keeps the cache-size label and the switch in members that btnAction
 * and hiddenActivityIndicator use later. The spinner is made on the first clearing and reused
 * afterwards; ImageCacheEntry calls back into hiddenActivityIndicator when the clearing ends, and
 * that call reads the size again.
 */
#include "usercentre/MoreView.h"

#include "usercentre/AboutUS.h"
#include "usercentre/EntryButton.h"
#include "usercentre/ImageCacheEntry.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ActivityIndicator.h"
#include "platform/ImageNames.h"
#include "platform/ScrollView.h"
#include "platform/Switch.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

MoreView::MoreView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("moreView"));
    const int W = frame.width();
    const int band = int(lineHeight);
    const int rowHeight = int(itemHeight);
    // The content is never shorter than the frame, so the list always fills the page; a frame
    // lower than 282 points makes it scroll.
    const int contentHeight = std::max(kListHeight, frame.height());
    auto *scroll = new ScrollView(this);
    m_scrollView = scroll;
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setGeometry(rect());
    scroll->setAlwaysBounceVertical(true);
    scroll->setContentSize(QSizeF(W, contentHeight));
    m_contentView = scroll->contentView();
    QWidget *content = m_contentView;

    // A row with bandAfter set is followed by a separator band, which closes its group.
    struct Row
    {
        const char16_t *title;
        ImageNames::Picture icon;
        bool bandAfter;
    };
    const Row rows[] = {
        {u"优惠指南", ImageNames::MoreDiscountGuide, false}, {u"支付帮助", ImageNames::MorePaymentHelp, true},
        {u"消息开关", ImageNames::MoreMessageSwitch, false}, {u"清空缓存", ImageNames::MoreClearCache, true},
        {u"意见反馈", ImageNames::MoreFeedback, false},      {u"关于我们", ImageNames::MoreAbout, false},
    };
    (void)ControlUtil::lineWithFrame(QRect(0, 0, W, band), content);
    // Trace: band 0–6, rows at 6 and 50, band at 94, rows at 100 and 144, band at 188, rows at 194
    // and 238, ending at 282, which is kListHeight.
    int y = band;
    // The loop index is the row's tag, and btnWithTitle and btnAction both switch on it, so
    // reordering the array changes which action each row fires.
    for (int tag = 0; tag < 6; ++tag) {
        btnWithTitle(QString::fromUtf16(rows[tag].title), ImageNames::name(rows[tag].icon), QRect(0, y, W, rowHeight), tag);
        y += rowHeight;
        if (rows[tag].bandAfter) {
            (void)ControlUtil::lineWithFrame(QRect(0, y, W, band), content);
            y += band;
        }
    }
}

QPushButton *MoreView::btnWithTitle(const QString &title, const QString &imageName, const QRect &frame, int tag)
{
    const int W = frame.width();
    const int R = frame.height();
    QPushButton *row = EntryButton::make(frame, tag, QStringLiteral("moreRow"), m_contentView);
    connect(row, &QPushButton::clicked, this, [this, tag] { btnAction(tag); });
    // The icon and the title let mouse events through, so a tap anywhere on the row reaches the
    // row button.
    QLabel *icon = ControlUtil::imageView(imageName, QRect(0, 0, 44, 44), row);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    ControlUtil::lableView(title, Qt::transparent, QColor(Qt::black), Theme::systemFont(15), QRect(44, 0, 80, R),
                           Qt::AlignLeft | Qt::AlignVCenter, row)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the rows that open a page get an arrow; tag 2 carries the switch and tag 3 the cache
    // size instead.
    if (tag == 0 || tag == 1 || tag == 4 || tag == 5)
        EntryButton::arrow(QRect(W - 44, 0, 44, 44), row);
    if (tag == 2) {
        // On, and nothing reads it: what it would switch is not decided.
        auto *toggle = new Switch(row);
        m_messageSwitch = toggle;
        toggle->setObjectName(QStringLiteral("messageSwitch"));
        toggle->setOn(true);
        toggle->setGeometry(W - 68, 6, toggle->sizeHint().width(), toggle->sizeHint().height());
    }
    if (tag == 3) {
        // The size is read once here; MoreViewController refreshes it on each appearance and
        // hiddenActivityIndicator after a clearing.
        m_cacheSize = ControlUtil::lableView(ImageCacheEntry::sizeText(), Qt::transparent, Theme::plainGrey(), Theme::systemFont(16),
                                             QRect(W - 120, 0, 100, 44), Qt::AlignRight | Qt::AlignVCenter, row);
        m_cacheSize->setObjectName(QStringLiteral("cacheSize"));
        m_cacheSize->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Stays a null rect for tags 1 and 3, which end a group before a band. Tags 0, 2 and 4 get a
    // line inset 10 points, and tag 5, the last row, a full-width line.
    QRect line;
    if (tag == 0 || tag == 2 || tag == 4)
        line = QRect(10, R - 1, W - 10, 1);
    else if (tag == 5)
        line = QRect(0, R - 1, W, 1);
    if (!line.isNull())
        ControlUtil::lineView1pxWithFrame(line, row)->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

void MoreView::btnAction(int tag)
{
    switch (tag) {
    case 0:
        emit helpPageAsked(QStringLiteral("优惠指南"), AboutUS::helpBaseUrl() + QStringLiteral("discountGuide.html"));
        break;
    case 1:
        emit helpPageAsked(QStringLiteral("支付帮助"), AboutUS::helpBaseUrl() + QStringLiteral("paymentHelp.html"));
        break;
    case 3:
        // Made only on the first clearing; later taps reuse it, and a new one is made if the
        // QPointer has become null.
        if (!m_activityIndicator) {
            auto *spinner = new ActivityIndicator(this);
            spinner->setObjectName(QStringLiteral("activityIndicator"));
            // Where the design puts its 60-point box, the spinner in its middle.
            spinner->move(width() - 120 + (60 - spinner->width()) / 2, int(3 * itemHeight) + 5 + (60 - spinner->height()) / 2);
            spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_activityIndicator = spinner;
        }
        // The spinner is a child of this view, not of the scroll content, so it does not scroll;
        // raising it keeps it above the scroll view created earlier.
        m_activityIndicator->raise();
        ImageCacheEntry::clearShowing(m_activityIndicator, this, [this] { hiddenActivityIndicator(); });
        break;
    case 4:
        emit feedbackTapped();
        break;
    case 5:
        emit aboutTapped();
        break;
    // Tag 2, the switch row, and any unknown tag do nothing on tap.
    default:
        break;
    }
}

void MoreView::hiddenActivityIndicator()
{
    ImageCacheEntry::showSize(m_cacheSize, m_activityIndicator);
}

ScrollView *MoreView::scrollView() const { return m_scrollView; }
QLabel *MoreView::cacheSize() const { return m_cacheSize; }
ActivityIndicator *MoreView::activityIndicator() const { return m_activityIndicator; }
Switch *MoreView::messageSwitch() const { return m_messageSwitch; }
