#pragma once

#include "orders/MoneyDetailListView.h"

#include "core/BaseViewController.h"

#include <QPointer>
#include <QString>

class TopUpRecordNetApi;

// What the fund-record and rebate-record screens share: the full-screen list of one kind of
// "getTopUpListForUser" records, with pull-to-refresh and load-more, loaded from page 1 when
// the view loads. The screen is the request's session-expiry, loading and no-network delegate;
// the request stops when the screen leaves its stack.
class MoneyDetailListController : public BaseViewController
{
    Q_OBJECT
public:
    // A list screen of `kind` ("0" fund records, "1" rebates) titled `title`.
    MoneyDetailListController(const QString &kind, const QString &title, QObject *parent = nullptr);

    // Sets the title, lays the list view out and loads page 1.
    void viewDidLoad() override;
    // Whether any record is held.
    bool hasData() const override;

    // The record kind asked for.
    const QString &kind() const { return m_kind; }
    // The list view, once loaded.
    MoneyDetailListView *listView() const { return m_listView; }
    // The request in flight or answered last, or nullptr.
    TopUpRecordNetApi *topUpRecordNetApi() const;

protected:
    // Asks for the list view's page.
    void loadPage();
    // Makes the screen's list view for `frame`.
    virtual MoneyDetailListView *makeListView(const QRect &frame) = 0;

private:
    QString m_kind;
    QString m_title;
    QPointer<MoneyDetailListView> m_listView;
};
