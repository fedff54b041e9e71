#pragma once

#include "model/NewsInfoModel.h"
#include "platform/TableViewCell.h"

#include <QFont>
#include <QString>

class QLabel;
class TableView;

// One message of the messages page: its title and time on the first line, the whole text below
// on as many lines as it needs, and a separator along the bottom. Its height is the caller's
// (heightForMessage).
class MyMsgTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("MyMsgTableViewCellID");
    // The left margin of the title and the text.
    static constexpr int leftMargin = 15;
    // The height of the title line.
    static constexpr int titleHeight = 35;
    // What the row adds to the text's height.
    static constexpr int kHeightBesideContent = 45;

    // A message row dequeued by `reuseIdentifier`.
    explicit MyMsgTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free message row of the table, or a new one.
    static MyMsgTableViewCell *cellWithTableView(TableView *tableView);
    // The height a row of `message` is shown at: its text wrapped at the screen width − 30, plus 45.
    static qreal heightForMessage(const NewsInfoModel &message);
    // The font of the message text.
    static QFont contentFont();

    // Shows `message`.
    void setData(const NewsInfoModel &message);
    // The message shown.
    const NewsInfoModel &myData() const { return m_myData; }
    // The width of the title: screen width − 30 − 120.
    int titleWidth() const { return m_titleWidth; }

    // The message title.
    QLabel *titleLabel() const { return m_titleLabel; }
    // The time of the message, as sent.
    QLabel *timeLabel() const { return m_timeLabel; }
    // The whole message text.
    QLabel *contentLable() const { return m_contentLable; }
    // The separator along the bottom.
    QWidget *line() const { return m_line; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    NewsInfoModel m_myData;
    int m_titleWidth = 0;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_contentLable = nullptr;
    QWidget *m_line = nullptr;
};
