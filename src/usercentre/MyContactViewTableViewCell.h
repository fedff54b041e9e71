#pragma once

#include "model/UserInfoModel.h"
#include "platform/TableViewCell.h"
#include "usercentre/ContactRowParts.h"

#include <QString>

class ImageView;
class QLabel;
class TableView;

// One direct contact of the contacts page, 66 high: the round avatar, the name, the masked
// phone and the join time, and at the right a badge "邀请%@人" with how many people the contact
// invited; a separator across the whole row along its bottom.
class MyContactViewTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("MyContactViewTableViewCellID");
    // The separator's height.
    static constexpr int lineHeight = ContactRowParts::lineHeight;
    // The row's height.
    static constexpr int secondHeight = ContactRowParts::secondHeight;

    // A contact row dequeued by `reuseIdentifier`.
    explicit MyContactViewTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free contact row of the table, or a new one.
    static MyContactViewTableViewCell *cellWithTableView(TableView *tableView);

    // Shows `contact`.
    void setData(const UserInfoModel &contact);
    // The contact shown.
    const UserInfoModel &myData() const { return m_myData; }

    // The contact's avatar.
    ImageView *head() const { return m_parts.head; }
    // The badge picture behind the invitation count.
    QLabel *inviteCountBg() const { return m_inviteCountBg; }
    // "邀请%@人" over the badge.
    QLabel *inviteCountLabel() const { return m_inviteCountLabel; }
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
    void layoutSubviews();

    UserInfoModel m_myData;
    ContactRowParts m_parts;
    QLabel *m_inviteCountBg = nullptr;
    QLabel *m_inviteCountLabel = nullptr;
};
