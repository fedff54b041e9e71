#pragma once

#include "core/BaseViewController.h"
#include "net/GradeStoreNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class GradeStoreView;

// The rating form of one used order: a comment and one to five stars for the order's store, sent
// in one request. A correct answer thanks the user, records the order as the one rated last and
// goes back; otherwise the form stays filled in and can be sent again.
class GradeStoreViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The form for the order `orderId`, titled with `storeName` (or "发送评论" without one).
    GradeStoreViewController(const QString &orderId, const QString &storeName, QObject *parent = nullptr);

    // Builds the form; its submit button sends the rating.
    void viewDidLoad() override;

    // Sends the rating; does nothing while one is on its way or after the order was rated.
    void gradeNet();

    // The order being rated.
    const QString &orderId() const { return m_orderId; }
    // The form, once loaded.
    GradeStoreView *gradeStoreView() const;

private:
    QString m_orderId;
    QPointer<GradeStoreView> m_gradeStoreView;
    ScreenRequest<GradeStoreNetApi> m_gradeStoreNetApi;
    bool m_rated = false;
};
