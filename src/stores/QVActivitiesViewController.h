#pragma once

#include "core/BaseViewController.h"
#include "model/ActivityModel.h"
#include "net/ActivityDetailNetApi.h"
#include "net/BookmarkActivityNetApi.h"
#include "net/ScreenRequest.h"
#include "stores/ActivityViewDelegate.h"

#include <QPointer>
#include <QString>

#include <optional>

class DetailNavView;
class QVActivityView;

// The deal page: one deal with its picture, the price the user pays (the first-order price
// while the latest answer says the user still has it), the struck list price, the number sold,
// the store with its call button and the deal's body, under a bar of its own that fades in as
// the content scrolls and carries the favourite toggle. It asks for the deal each time it is
// about to be shown, buys through the submit-order page and is the page a payment returns to.
class QVActivitiesViewController : public BaseViewController, public ActivityViewDelegate
{
    Q_OBJECT
public:
    // A page for the deal `activityId`; the name and the flag are not used, the page shows what it loads.
    QVActivitiesViewController(const QString &activityId, const QString &activityName, const QString &isFirst,
                               QObject *parent = nullptr);

    // Builds the deal view and the bar and registers for the return after a payment.
    void viewDidLoad() override;
    // Asks for the deal (every time, so the price follows the latest answer).
    void viewWillAppear(bool animated) override;
    // Whether the view holds a deal.
    bool hasData() const override;

    // The buy step: login when signed out, else the submit-order page with the deal and the flag.
    void payNowAcion() override;
    // Loads the deal (the previous load still running is stopped).
    void loadActivity();
    // The favourite toggle: login when signed out; otherwise one request toggles the deal.
    void favoriteAction();

    // The id of the deal shown.
    const QString &activityId() const { return m_activityId; }
    // The deal as last loaded.
    const std::optional<ActivityModel> &activityInfo() const { return m_activityInfo; }
    // The first-order flag of the latest answer.
    const QString &isFirst() const { return m_isFirst; }
    // The deal view, once loaded.
    QVActivityView *activityView() const;
    // The page's own bar, once loaded.
    DetailNavView *navView() const;
    // The deal request running or last run, or nullptr.
    ActivityDetailNetApi *activityDetailNetApi() const;
    // The favourite toggle running or last run, or nullptr.
    BookmarkActivityNetApi *bookmarkActivityNetApi() const;

private:
    void activityAnswered(ActivityDetailNetApi *request);
    void endRefreshing();

    QString m_activityId;
    std::optional<ActivityModel> m_activityInfo;
    QString m_isFirst;
    QPointer<QVActivityView> m_activityView;
    QPointer<DetailNavView> m_navView;
    ScreenRequest<ActivityDetailNetApi> m_activityDetailNetApi;
    ScreenRequest<BookmarkActivityNetApi> m_bookmarkActivityNetApi;
};
