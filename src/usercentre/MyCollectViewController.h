#pragma once

#include "core/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

class BaseNetApi;
class BookmarkActivityNetApi;
class BookmarkStoreNetApi;
class MyBookmarkNetApi;
class MyCollectView;

// The stores and deals the signed-in user collected, titled "我的收藏": two paged lists in tabs,
// the stores loaded with the page and the deals the first time their tab is shown. A removal
// sends the same toggle the store and deal pages collect with; it is never stopped, so each one
// reaches the server, and only a correct answer says "取消收藏成功" (any other reloads the tab
// from page 1, bringing back a row the server kept). What a removal's answer says is the news of
// the user it went for: while another user is signed in it shows and reloads nothing. Coming
// back from a store or deal page opened here reloads the tab shown, since the item may have
// been released there.
class MyCollectViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit MyCollectViewController(QObject *parent = nullptr);
    // The removals still on their way run to their end unanswered (the application keeps each until it ends).
    ~MyCollectViewController() override;

    // Sets the title, lays the view below the navigation bar and loads the stores tab.
    void viewDidLoad() override;
    // Reloads the tab shown from page 1 when a store or deal page opened here was on top.
    void viewWillAppear(bool animated) override;

    // Asks for page leftPageNum of the favourite stores.
    void myCollectStoreNet();
    // Asks for page rightPageNum of the favourite deals.
    void myCollectActivityNet();
    // Sends the toggle that takes the store `storeId` out of the favourites.
    void collectStoreNet(const QString &storeId);
    // Sends the toggle that takes the deal `activityId` out of the favourites.
    void collectActivityNet(const QString &activityId);
    // Whether the tab shown holds a record.
    bool hasData() const override;

    // The content, once loaded.
    MyCollectView *myCollectView() const;
    // The stores' list request in flight or answered last, or nullptr.
    MyBookmarkNetApi *myBookmarkStoreNetApi() const;
    // The deals' list request in flight or answered last, or nullptr.
    MyBookmarkNetApi *myBookmarkActivityNetApi() const;
    // The store removal sent last while it runs, or nullptr.
    BookmarkStoreNetApi *bookmarkStoreNetApi() const;
    // The deal removal sent last while it runs, or nullptr.
    BookmarkActivityNetApi *bookmarkActivityNetApi() const;

private:
    void sendRemoval(BaseNetApi *request, qint64 tab);
    void removalAnswered(BaseNetApi *request, qint64 tab);
    void reloadTab(qint64 tab);
    void loadEmptyTab(qint64 tab);
    void openStore(const QString &storeId, const QString &storeName);
    void openDeal(const QString &activityId);

    QPointer<MyCollectView> m_myCollectView;
    QPointer<BookmarkStoreNetApi> m_bookmarkStoreNetApi;
    QPointer<BookmarkActivityNetApi> m_bookmarkActivityNetApi;
    // The removals still running, whose messages end with the screen.
    QList<QPointer<BaseNetApi>> m_removals;
    bool m_detailOpened = false;
};
