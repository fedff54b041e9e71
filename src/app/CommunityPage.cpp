#include "app/CommunityPage.h"

#include "core/BaseViewController.h"

#include <QVariant>

namespace {
const char *const kCommunityProperty = "pmqCommunityPage";
}

ViewController *CommunityPage::create()
{
    // Stands in for the web-page screen until it is part of the app.
    auto *page = new BaseViewController;
    page->setTitle(QStringLiteral("圈子"));
    page->setProperty(kCommunityProperty, true);
    return page;
}

bool CommunityPage::isCommunityPage(const ViewController *controller)
{
    return controller && controller->property(kCommunityProperty).toBool();
}
