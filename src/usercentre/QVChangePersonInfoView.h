#pragma once

#include "core/BaseView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/WeakDelegate.h"
#include "usercentre/pushToDetail.h"

#include <QObject>
#include <QString>

class TableView;

// The profile page's view: the signed-in user's data in ten one-row sections (avatar, nickname,
// birthday, sex, e-mail, address, password, phone, a spacer and the logout button). A row's tap
// asks the screen to open its page; the logout asks for confirmation first.
class QVChangePersonInfoView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The section of each row.
    enum Section {
        AvatarSection = 0,
        NickNameSection,
        BirthdaySection,
        SexSection,
        EmailSection,
        AddressSection,
        PasswordSection,
        PhoneSection,
        SpacerSection,
        LogoutSection,
        SectionCount
    };

    // The view with `frame` inside `parent`.
    QVChangePersonInfoView(const QRect &frame, QWidget *parent = nullptr);

    // The screen that opens the rows' pages (held weakly).
    void setDelegate(pushToDetail *delegate);
    // Reloads the rows from the signed-in user, on the GUI thread's next turn.
    void refreshView();
    // Asks "是否确定退出？"; "确定" signs the user out and tells loggedOut.
    void logout();
    // Starts the logout of the user still signed in.
    void logOutNet();

    // The table of rows.
    TableView *tableView() const { return m_tableView; }
    // Every row's height (50 on a 375-point screen).
    double cellHeight() const { return m_cellHeight; }
    // The phone as row 7 shows it: the first 3 and last 4 characters around one "*" for each character beyond the seventh.
    [[nodiscard]] static QString maskedPhone(const QString &phone);
    // The sex as row 3 shows it: "女" for "0", else "男".
    [[nodiscard]] static QString sexText(const QString &sex);

    int numberOfSectionsInTableView(TableView *tableView) override;
    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

signals:
    // The user confirmed the logout, which has started: the page should go.
    void loggedOut();

private:
    WeakDelegate<pushToDetail> m_delegate;
    TableView *m_tableView = nullptr;
    double m_cellHeight = 50;
};
