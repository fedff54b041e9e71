#pragma once

#include "model/UserInfoModel.h"
#include "platform/TableViewCell.h"
#include "usercentre/ContactRowParts.h"

#include <QString>

class ImageView;
class QLabel;
class TableView;

// One contact whom a direct contact invited, 66 high: the round avatar, the name, the masked
// phone and the join time across the row, and a separator inset 10 on both sides along its
// bottom.
class MySecondContactViewTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("MySecondContactViewTableViewCellID");
    // The separator's height.
    static constexpr int lineHeight = ContactRowParts::lineHeight;
    // The row's height.
    static constexpr int secondHeight = ContactRowParts::secondHeight;

    // A contact row dequeued by `reuseIdentifier`.
    explicit MySecondContactViewTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free contact row of the table, or a new one.
    static MySecondContactViewTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `contact`.
    void setData(const UserInfoModel &contact);
    // The contact shown.
    const UserInfoModel &myData() const { return m_myData; }

    // The contact's avatar.
    ImageView *head() const { return m_parts.head; }
    // The contact's name.
    QLabel *nameLabel() const { return m_parts.nameLabel; }
    // "手机号:" and the masked phone.
    QLabel *phoneLabel() const { return m_parts.phoneLabel; }
    // "加入时间:" and the join time.
    QLabel *addTime() const { return m_parts.addTime; }
    // The separator along the bottom.
    QWidget *lineView() const { return m_parts.lineView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    UserInfoModel m_myData;
    ContactRowParts m_parts;
};
