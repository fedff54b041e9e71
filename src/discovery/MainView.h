#pragma once

#include "core/BaseView.h"

#include "model/ResourceModel.h"
#include "model/StoreInfoModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class MainNavView;
class QPushButton;
class StoreInfoModel;
class TableView;
class PopularStoreNetApi;
template <class Request, class Record>
class PagedList;

// The body of the home page: one table scrolling the banners, the five category rows, the
// recommended-stores strip and the popular stores, under the home bar, which fades in as the
// banners scroll away. A transparent layer over the page ends a search entry.
class MainView : public BaseView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The popular stores shown from row kFirstPopularRow on.
    using PopularList = PagedList<PopularStoreNetApi, StoreInfoModel>;
    // Where each part of the page sits in the table.
    static constexpr int kBannerRow = 0;
    static constexpr int kFirstCategoryRow = 1;
    static constexpr int kRecommendRow = 6;
    static constexpr int kFirstPopularRow = 7;
    // The store id of the placeholder row shown when there is no popular store.
    static inline const QString kPlaceholderStoreId = QStringLiteral("-1");

    // The page view with its table, bar and cancel layer.
    explicit MainView(const QRect &frame, QWidget *parent = nullptr);
    ~MainView() override;

    // The page's table.
    TableView *tableView() const { return m_tableView; }
    // The home bar.
    MainNavView *mainNavView() const { return m_mainNavView; }
    // The transparent layer that ends a search entry.
    QPushButton *cancelBtn() const { return m_cancelBtn; }

    // The banners shown.
    const QList<ResourceModel> &resourceList() const { return m_resourceList; }
    // Replaces the banners (the row is the caller's to reload).
    void setResourceList(const QList<ResourceModel> &list) { m_resourceList = list; }
    // The recommended stores shown.
    const QList<StoreInfoModel> &recommendList() const { return m_recommendList; }
    // Replaces the recommended stores (the row is the caller's to reload).
    void setRecommendList(const QList<StoreInfoModel> &list) { m_recommendList = list; }
    // The popular stores loaded so far (empty before a list is given).
    QList<StoreInfoModel> popularList() const;
    // Gives the paged list of popular stores the rows come from.
    void setPopularList(PopularList *list);
    // The popular-stores page asked for last (1 before any).
    qint64 pageNum() const;
    // Scroll callbacks since the list last came to rest (1 while it rests).
    int nowTime() const { return m_nowTime; }

    // Reloads the given rows.
    void reloadRows(const QList<int> &rows);
    // The rows of the five categories.
    static QList<int> categoryRows() { return {1, 2, 3, 4, 5}; }
    // The height of `row` on a screen `width` points wide.
    static qreal heightForRow(int row, qreal width);

    // The server-switch choice: production, test server, or a typed address.
    void showAlert();

    int tableViewNumberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // The settings holding the production and test API base URLs of the server switch.
    static inline const QString kTestBaseUrlSetting = QStringLiteral("test_base_url");

signals:
    // The user tapped a banner with a web page.
    void bannerChosen(const ResourceModel &banner);
    // A store was chosen: a popular row or a picture of the recommended strip.
    void storeChosen(const StoreInfoModel &store);
    // An item of a home category was tapped.
    void categoryItemChosen(const QString &typeId);

private:
    void createTableview();
    void scrollViewDidScroll();
    void updateNavBar();
    void scrollViewDidEndDecelerating();
    void textFieldDidBeginEditing();
    void textFieldDidEndEditing();
    void cancelBtnAction();
    void postBaseUrl(const QString &url);
    void showManualInput();

    TableView *m_tableView = nullptr;
    MainNavView *m_mainNavView = nullptr;
    QPushButton *m_cancelBtn = nullptr;
    QList<ResourceModel> m_resourceList;
    QList<StoreInfoModel> m_recommendList;
    QPointer<PopularList> m_popular;
    int m_nowTime = 1;
};
