#pragma once

#include "core/BaseViewController.h"
#include "model/GradeInfoModel.h"
#include "model/StoreInfoModel.h"
#include "net/BookmarkStoreNetApi.h"
#include "net/ScreenRequest.h"
#include "net/StoreDetailNetApi.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class DetailNavView;
class QVStoreDetailView;
class TableView;

// The store page: a header with the store's picture, name, hours, price, address, call and
// pay-at-store buttons, then the store's offers ("优惠活动") and its latest ratings ("用户评论",
// with "查看更多评论" to all of them), under a bar of its own that fades in as the list scrolls and
// carries the favourite toggle. It loads the store when its view loads, on a pull-to-refresh and
// when it comes back under another signed-in user; it is the page a payment returns to.
class QVRStoreDetailViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // A page for the store `storeId`; the name is not used, the page shows the name it loads.
    QVRStoreDetailViewController(const QString &storeId, const QString &storeName, QObject *parent = nullptr);
    // Pushes the page of the store `storeId` on the stack of `screen` (nothing without one).
    static void pushFrom(BaseViewController *screen, const QString &storeId, const QString &storeName);

    // Builds the bar, the list and the header, loads the store and registers for the return after a payment.
    void viewDidLoad() override;
    // Loads the store again when the signed-in user is not the one it was loaded for.
    void viewWillAppear(bool animated) override;
    // Whether a store record is held.
    bool hasData() const override;

    // The id of the store shown.
    QString storeId() const { return m_storeId; }
    // The store loaded (nothing before a correct answer, or after one without a store).
    const std::optional<StoreInfoModel> &storeInfo() const { return m_storeInfo; }
    // The store's latest ratings from the same answer.
    const QList<GradeInfoModel> &gradeList() const { return m_gradeList; }
    // Loads the store (the previous load still running is stopped).
    void loadStore();
    // The favourite toggle: login when signed out; otherwise one request toggles the store.
    void favoriteAction();

    // The list, once loaded.
    TableView *tbView() const;
    // The header, once loaded.
    QVStoreDetailView *headerView() const;
    // The page's own bar, once loaded.
    DetailNavView *navView() const;
    // The store request running or last run, or nullptr.
    StoreDetailNetApi *storeDetailNetApi() const;
    // The favourite toggle running or last run, or nullptr.
    BookmarkStoreNetApi *bookmarkStoreNetApi() const;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(TableView *tableView, int section) override;
    qreal tableViewHeightForFooterInSection(TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(TableView *tableView, int section) override;
    QWidget *tableViewViewForFooterInSection(TableView *tableView, int section) override;
    // Opens the deal of an offer row; a rating row does nothing.
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void storeAnswered(StoreDetailNetApi *request);
    void endRefreshing();
    void showFavorite();
    void openAlbum(const QStringList &imageUrls);
    void openMap(const StoreInfoModel &store);
    void payAtStore(const StoreInfoModel &store);
    void openRatings();
    int rowsIn(int section) const;

    QString m_storeId;
    std::optional<StoreInfoModel> m_storeInfo;
    QList<GradeInfoModel> m_gradeList;
    // The session the last store request was sent for ("" signed out); nothing before the first.
    std::optional<QString> m_requestedSession;
    ScreenRequest<StoreDetailNetApi> m_storeDetailNetApi;
    ScreenRequest<BookmarkStoreNetApi> m_bookmarkStoreNetApi;
    QPointer<TableView> m_tbView;
    QPointer<QVStoreDetailView> m_headerView;
    QPointer<DetailNavView> m_navView;
};
