#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class MoreView;

// The more page "更多", which no screen opens: help pages, a message switch, the image cache,
// feedback and about.
class MoreViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, titled "更多".
    explicit MoreViewController(QObject *parent = nullptr);

    // Lays the list out between the navigation bar and the tab bar.
    void viewDidLoad() override;
    // Shows the current cache size.
    void viewWillAppear(bool animated) override;

    // The list.
    MoreView *moreView() const;

private:
    void open(ViewController *page);

    QPointer<MoreView> m_moreView;
};
