#pragma once

#include "core/BaseViewController.h"
#include "model/ResourceModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class AdCell;
class TableView;

// The travel list ("旅游"): a banner of three pictures, the tab row of four attraction lists and
// the custom-travel form, and the three attraction pictures of the chosen list; an attraction
// opens the travel detail page. Everything it shows is among the application's pictures.
class LvYouListViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // How many attraction lists there are.
    static constexpr int kListCount = 4;
    // The rows above the attractions: the banner and the tab row.
    static constexpr int kHeaderRows = 2;

    // A page with no view yet.
    explicit LvYouListViewController(QObject *parent = nullptr);

    // Titles the page "旅游" and lays the table showing list 0.
    void viewDidLoad() override;

    // The attraction list shown, 0 to 3.
    qint64 selectIndex() const { return m_selectIndex; }
    // Shows attraction list `index` (0 to 3; any other value is ignored) and reloads the table.
    void setSelectIndex(qint64 index);
    // The four attraction lists, each three picture names.
    const QList<QStringList> &dataList() const { return m_dataList; }
    // The tab row's picture for each list (each shows its own tab chosen).
    const QStringList &btnImageList() const { return m_btnImageList; }
    // The banner's three entries: a picture each, no title and no link.
    const QList<ResourceModel> &resourceList() const { return m_resourceList; }
    // The banner row, once the table has asked for it.
    AdCell *adCell() const;
    // The table, once the view is loaded.
    TableView *tableView() const;

    // The rows of the chosen list plus the banner and the tab row.
    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    // The banner, the tab row with the chosen list's picture, or an attraction picture.
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // 327, 114 and 466 points of the 750-point design at this screen's width.
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // Deselects the row; an attraction opens the travel detail page.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void openCustomTravel();

    qint64 m_selectIndex = 0;
    QList<QStringList> m_dataList;
    QStringList m_btnImageList;
    QList<ResourceModel> m_resourceList;
    QPointer<AdCell> m_adCell;
    QPointer<TableView> m_tableView;
};
