#pragma once

#include "core/BaseViewController.h"
#include "stores/UserCommitView.h"

#include <QPointer>
#include <QString>

// All ratings of one store in three tabs (good, medium, bad), each tab with its own list, page
// and total, loaded the first time the tab is shown. Every answer goes to the tab it was asked
// for, whichever tab is shown when it arrives.
class UserCommitViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The ratings of the store `storeId`.
    explicit UserCommitViewController(const QString &storeId, QObject *parent = nullptr);

    // Titles the screen "用户评价", builds the tabs and loads the good ratings' first page.
    void viewDidLoad() override;

    // Loads the first page of the selected tab.
    void commitNet();
    // Whether the selected tab holds a rating.
    bool hasData() const override;

    // The store whose ratings are listed.
    const QString &storeId() const { return m_storeId; }
    // The content, once loaded.
    UserCommitView *userCommitView() const;

private:
    void answered(BaseNetApi *request);

    QString m_storeId;
    QPointer<UserCommitView> m_userCommitView;
};
