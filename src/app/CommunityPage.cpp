/*
 * Creates the community web page, marks it with a boolean property when it is created, and later
 * recognises a controller by that property, so callers can tell this page apart from other
 * controllers.
 */
#include "app/CommunityPage.h"

#include "core/H5PageType.h"
#include "core/QVH5ViewController.h"

#include <QVariant>

namespace {
const char *const kCommunityProperty = "pmqCommunityPage";
}

ViewController *CommunityPage::create()
{
    auto *page = new QVH5ViewController(qint64(H5PageType::Community));
    page->setProperty(kCommunityProperty, true);
    return page;
}

bool CommunityPage::isCommunityPage(const ViewController *controller)
{
    return controller && controller->property(kCommunityProperty).toBool();
}
