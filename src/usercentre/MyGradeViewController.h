#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class MyGradeView;

// The ratings the signed-in user gave to stores, titled "我的点评": one paged list of
// "getMyRemark"; a tap opens the rated store.
class MyGradeViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The own-ratings page.
    explicit MyGradeViewController(QObject *parent = nullptr);

    // Sets the title, lays the ratings view below the navigation bar and loads page 1.
    void viewDidLoad() override;

    // Asks for the view's page of ratings.
    void myGradeNet();
    // Whether any rating is held.
    bool hasData() const override;

    // The content, once loaded.
    MyGradeView *myGradeView() const;

private:
    void openStore(const QString &storeId, const QString &storeName);

    QPointer<MyGradeView> m_myGradeView;
};
