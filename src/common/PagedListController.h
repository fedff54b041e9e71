#pragma once

#include "net/BaseNetApi.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class BaseViewController;
class TableView;

// The paged-list convention, written once. Given a table, its screen, a maker of one page's
// request and a reader of the page's records, it asks for page 1 on pull-to-refresh, for page 1
// on load-more while the list is empty and for the next page otherwise; a correct page 1
// replaces the rows and a later page appends them; an answer that is not correct empties the
// list on page 1 and steps a later page back; a transport failure steps a page above 1 back;
// every answer ends the header's and the footer's refreshing. The load-more footer hides after
// an empty page, or, where a total reader is given, once the list holds the total; a refused or
// failed page that leaves no row hides it too (the screen's placeholder then shows alone), and a
// page 1 that brought no answer is asked for again when the screen next appears. A page 1 that
// asks another question than the one the rows shown answer (another path, or other arguments
// besides the page: an area, a sort, a keyword, a city, a tab) brings the table to its top once
// its answer is taken in, not before; a refresh of the same question and a later page keep the
// user's place. A new request object is made for every page; the unfinished one is stopped
// first, and when the controller (a child of its screen) goes away. A screen with several lists
// (one per tab) keeps one controller per list.
//
// Use PagedList<Request, Record>, which holds the rows; this base holds the paging state.
class PagedListController : public QObject
{
    Q_OBJECT
public:
    // The roles the screen plays on each page's request.
    using Role = BaseNetApi::ScreenRole;
    using Roles = BaseNetApi::ScreenRoles;
    using enum BaseNetApi::ScreenRole;

    // A controller for `tableView` on `screen`; it attaches a refresh header and a load-more
    // footer to the table unless it has them, and belongs to the screen unless a parent is given.
    PagedListController(TableView *tableView, BaseViewController *screen, QObject *parent = nullptr);
    // Stops the unfinished request.
    ~PagedListController() override;

    // The table the rows are shown in.
    TableView *tableView() const;
    // The screen the list is on.
    BaseViewController *screen() const;
    // The page asked for last (1 before the first request).
    qint64 page() const;
    // How many records the list holds.
    virtual int rowCount() const = 0;
    // Whether the list holds no record.
    bool isEmpty() const { return rowCount() == 0; }

    // The roles the screen plays on each request (loading and no-network by default).
    Roles requestRoles() const;
    // Sets the roles the screen plays on each request (add the session-expiry role for lists of the signed-in user).
    void setRequestRoles(Roles roles);
    // Whether each answer ends with the screen's no-data check (on by default).
    bool checksNoData() const;
    // Turns the no-data check after each answer on or off (the home list and the store comments have none).
    void setChecksNoData(bool checks);
    // Whether a page 1 that is not correct keeps the rows shown (off by default: it empties them).
    bool keepsRowsOnRefusal() const;
    // Keeps the rows when page 1 is refused (the store comments keep their list).
    void setKeepsRowsOnRefusal(bool keeps);
    // Where the records' rows begin in the table: section and first row (0 and 0 by default).
    void setRowPlace(int section, int firstRow);
    // What pulling the header down does (refresh() by default; the home page refreshes more than its list).
    void setRefreshAction(std::function<void()> action);

    // Asks for page 1.
    void refresh();
    // Asks for page 1 while the list is empty, else for the next page.
    void loadMore();
    // Asks again for the page asked last, at its number as it stands (a tab loaded when shown).
    void reload();
    // Shows the load-more footer again (a list reloaded from its first page by the screen).
    void showFooter();
    // Stops the unfinished request, if any; no answer of it arrives.
    void stop();
    // The request in flight or answered last, or nullptr.
    BaseNetApi *request() const;
    // Whether a request is in flight.
    bool isLoading() const;

signals:
    // An answer (correct or not) was taken into the list; the screen may read more from `request`.
    void pageAnswered(BaseNetApi *request);
    // No answer came (transport failure); the page number has stepped back where it should.
    void pageFailed(BaseNetApi *request);

protected:
    // A new request for `page` (decimal text, from "1"), not yet started.
    virtual BaseNetApi *makeRequest(const QString &page) = 0;
    // Takes the records of a correct answer: replaces the rows or appends them; how many it read.
    virtual int takeRecords(BaseNetApi *request, bool replace) = 0;
    // Empties the list.
    virtual void clearRows() = 0;
    // The total the answer gives for this list, when the list has a total reader.
    virtual std::optional<qint64> readTotal(BaseNetApi *request) const = 0;

private:
    // What a page asks, less its page number.
    struct Question
    {
        QString path;
        QVariantMap arguments;
        bool operator==(const Question &other) const = default;
    };
    static Question questionOf(const BaseNetApi &request);

    void load();
    void answered(BaseNetApi *request);
    void rowsReplaced();
    void failed(BaseNetApi *request);
    void endRefreshing();
    void hideFooterWhenEmpty();

    QPointer<TableView> m_tableView;
    QPointer<BaseViewController> m_screen;
    QPointer<BaseNetApi> m_request;
    // The question of m_request, and the one the rows shown answer (none before the first answer).
    std::optional<Question> m_askedQuestion;
    std::optional<Question> m_shownQuestion;
    qint64 m_page = 1;
    Roles m_roles = Roles(LoadingRole | NoNetworkRole);
    bool m_checksNoData = true;
    bool m_keepsRowsOnRefusal = false;
    bool m_retryOnAppearance = false;
    int m_section = 0;
    int m_firstRow = 0;
    std::function<void()> m_refreshAction;
};


// A paged list of `Record`s loaded by `Request`s: the rows the table shows.
//
//     m_orders = new PagedList<MyOrderNetApi, OrderInfoModel>(
//         tableView, this, [this](const QString &page) { return new MyOrderNetApi(page, m_index); },
//         [](const MyOrderNetApi &r) { return r.getOrderList(); });
//     m_orders->setRequestRoles(PagedListController::LoadingRole | PagedListController::SessionExpiryRole
//                               | PagedListController::NoNetworkRole);
//     m_orders->refresh();
template <class Request, class Record>
class PagedList : public PagedListController
{
public:
    // Makes the request of one page (the page as decimal text).
    using Maker = std::function<Request *(const QString &page)>;
    // Reads a correct answer's records (nothing when its "data" is not an object).
    using Reader = std::function<std::optional<QList<Record>>(const Request &request)>;
    // Reads the total of the list from an answer.
    using TotalReader = std::function<qint64(const Request &request)>;

    // A list on `tableView` of `screen`, loading pages made by `maker` and read by `reader`.
    PagedList(TableView *tableView, BaseViewController *screen, Maker maker, Reader reader, QObject *parent = nullptr)
        : PagedListController(tableView, screen, parent)
        , m_maker(std::move(maker))
        , m_reader(std::move(reader))
    {
    }

    // Hides the footer once the list holds the total this reader gives, instead of after an empty page.
    void setTotalReader(TotalReader reader) { m_totalReader = std::move(reader); }
    // The records shown, in order.
    const QList<Record> &rows() const { return m_rows; }
    // The record of row `index` (it must exist).
    const Record &rowAt(int index) const { return m_rows.at(index); }
    // Takes a record out (a row the user deleted); the table is the screen's to update.
    void removeRowAt(int index)
    {
        if (index >= 0 && index < m_rows.size())
            m_rows.removeAt(index);
    }
    int rowCount() const override { return int(m_rows.size()); }

protected:
    BaseNetApi *makeRequest(const QString &page) override { return m_maker ? m_maker(page) : nullptr; }
    int takeRecords(BaseNetApi *request, bool replace) override
    {
        auto *typed = qobject_cast<Request *>(request);
        const std::optional<QList<Record>> records = typed && m_reader ? m_reader(*typed) : std::nullopt;
        const QList<Record> page = records.value_or(QList<Record>());
        if (replace)
            m_rows = page;
        else
            m_rows.append(page);
        return int(page.size());
    }
    void clearRows() override { m_rows.clear(); }
    std::optional<qint64> readTotal(BaseNetApi *request) const override
    {
        auto *typed = qobject_cast<Request *>(request);
        if (!m_totalReader || !typed)
            return std::nullopt;
        return m_totalReader(*typed);
    }

private:
    Maker m_maker;
    Reader m_reader;
    TotalReader m_totalReader;
    QList<Record> m_rows;
};
