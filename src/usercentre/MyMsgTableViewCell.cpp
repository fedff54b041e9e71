/*
 * Builds and lays out one message row. The title and time share a 35-point line at the top, the
 * text wraps below them, and a separator runs along the bottom. setData stores the message and
 * lays the row out at once, and each resize lays it out again. The text label's height comes from
 * measuring the stored text at the row's width less 30, while heightForMessage measures at the
 * screen width less 30. The two agree whenever the row is as wide as the screen.
 */
#include "usercentre/MyMsgTableViewCell.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

MyMsgTableViewCell::MyMsgTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_titleWidth(Screen::width() - 30 - 120)
{
    setObjectName(QStringLiteral("myMsgCell"));
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_titleLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::systemFont(16), QRect(),
                                          Qt::AlignLeft | Qt::AlignVCenter, content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_timeLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textTimeLight(), Theme::systemFont(13), QRect(),
                                         Qt::AlignRight | Qt::AlignVCenter, content);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_contentLable = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), contentFont(), QRect(),
                                            Qt::AlignLeft | Qt::AlignTop, content);
    m_contentLable->setObjectName(QStringLiteral("contentLable"));
    m_contentLable->setWordWrap(true);
    m_line = ControlUtil::lineView1pxWithFrame(QRect(), content);
    m_line->setObjectName(QStringLiteral("line"));
    // Until the table resizes it, the row is only as tall as a message with no text.
    resize(Screen::width(), kHeightBesideContent);
}

MyMsgTableViewCell *MyMsgTableViewCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<MyMsgTableViewCell>(kIdentifier);
}

QFont MyMsgTableViewCell::contentFont()
{
    return Theme::systemFont(13);
}

qreal MyMsgTableViewCell::heightForMessage(const NewsInfoModel &message)
{
    // For example, a text measured at 40 gives a row of 40 + 45 = 85.
    return ControlUtil::heightWithContent(message.content(), contentFont(), Screen::width() - 30) + kHeightBesideContent;
}

void MyMsgTableViewCell::setData(const NewsInfoModel &message)
{
    // The message is kept because layoutSubviews measures the stored message's text, not the
    // label's.
    m_myData = message;
    m_titleLabel->setText(message.title());
    m_timeLabel->setText(message.time());
    m_contentLable->setText(message.content());
    layoutSubviews();
}

void MyMsgTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void MyMsgTableViewCell::layoutSubviews()
{
    const int W = Screen::width();
    const int w = width() > 0 ? width() : W;
    const int h = height();
    // The title and time are placed by the screen width, not the row's. On a 375-wide screen the
    // title spans 15 to 240 and the right-aligned time spans 240 to 360.
    m_titleLabel->setGeometry(leftMargin, 0, W - 150, titleHeight);
    m_timeLabel->setGeometry(W - 135, 0, 120, titleHeight);
    // The text is measured at the row's width less both margins, as its height was.
    const int textWidth = std::max(0, w - 30);
    // The height is rounded up so that a fractional value does not cut off the last line.
    const int textHeight = int(std::ceil(ControlUtil::heightWithContent(m_myData.content(), contentFont(), textWidth)));
    m_contentLable->setGeometry(leftMargin, titleHeight, textWidth, textHeight);
    // The separator starts 5 points in, runs to the row's right edge, and sits on the row's last
    // pixel row.
    ControlUtil::reset1pxLineView(m_line, QRect(5, h - 1, std::max(0, w - 5), 1));
}
