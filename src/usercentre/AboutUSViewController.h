#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class AboutUS;

// The about page: the version, the agreement, the help page and the hotline, titled "关于我们".
// No sign-in is needed and nothing is asked of the server.
class AboutUSViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The page.
    explicit AboutUSViewController(QObject *parent = nullptr);

    // Lays the page view over the screen below the navigation bar, then sets the title.
    void viewDidLoad() override;

    // The page view, once loaded.
    AboutUS *aboutUS() const;

private:
    QPointer<AboutUS> m_aboutUS;
};
