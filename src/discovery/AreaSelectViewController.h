#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class AreaSelectView;

// A simpler city chooser than the city picker: one list of every city by letter with the
// located and the last chosen cities on top, and a search of the area database. Choosing a
// city makes it the request city and goes back. No screen opens it.
class AreaSelectViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page, titled "城市选择" once loaded.
    explicit AreaSelectViewController(QObject *parent = nullptr);

    // Titles the page and lays its view under the navigation bar.
    void viewDidLoad() override;

    // The page's view (nullptr before it loaded).
    AreaSelectView *areaSelectView() const { return m_areaSelectView; }

private:
    QPointer<AreaSelectView> m_areaSelectView;
};
